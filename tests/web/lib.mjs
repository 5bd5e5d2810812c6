// What the browser tests share: a static server on 127.0.0.1 for the site,
// Debian's chromium (headless, WebGL 2 on SwiftShader) started fresh for each
// case through playwright-core, and small waits on the page's state.
import { createServer } from "node:http";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, extname, join, normalize, resolve, sep } from "node:path";
import { chromium } from "playwright-core";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".mp3": "audio/mpeg",
};

// Serves `roots` (the first that has a path wins) under `prefix`, as a static
// host would; `override(path)` may answer a path instead (a missing or
// hostile file): null to pass, { status } or { body }.
export async function serve(roots, { prefix = "/", override = () => null } = {}) {
  const server = createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let path = decodeURIComponent(url.pathname);
    if (!path.startsWith(prefix)) {
      res.writeHead(404).end();
      return;
    }
    path = path.slice(prefix.length) || "index.html";
    if (path.endsWith("/")) path += "index.html";
    const special = override(path);
    if (special) {
      res.writeHead(special.status || 200, { "content-type": types[extname(path)] || "application/octet-stream" });
      res.end(special.body || "");
      return;
    }
    for (const root of roots) {
      const file = normalize(join(root, path));
      if (!file.startsWith(resolve(root) + sep)) continue;
      if (existsSync(file) && statSync(file).isFile()) {
        res.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" });
        res.end(readFileSync(file));
        return;
      }
    }
    res.writeHead(404).end("not found");
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}${prefix}`, close: () => new Promise((done) => server.close(done)) };
}

// The chromium to run: SHOW_CHROMIUM, else the first on PATH.
export function findChromium() {
  if (process.env.SHOW_CHROMIUM) return process.env.SHOW_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const file = join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error("no chromium on PATH (set SHOW_CHROMIUM)");
}

// A fresh browser with its own profile folder. WebGL 2 runs on SwiftShader;
// no background traffic on a closed network; sound is allowed to start
// without a gesture only where a case says so.
export async function launch({ autoplay = false, extraArgs = [], initScripts = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "show-web-"));
  const args = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
    "--disable-features=Translate,MediaRouter",
    ...(autoplay ? ["--autoplay-policy=no-user-gesture-required"] : []),
    ...extraArgs,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width: 800, height: 600 },
    deviceScaleFactor: 1,
  });
  for (const script of initScripts) await context.addInitScript(script);
  const page = context.pages()[0] || (await context.newPage());
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
  return {
    page,
    consoleLines,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits until fn() (run in the page) is truthy; fails naming `what`.
export async function waitFor(page, fn, arg, what, timeoutMs) {
  try {
    return await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 100 });
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({ ...window.showPage, captures: undefined })).catch(() => "?");
    throw new Error(`timed out waiting for ${what}; page: ${state}`);
  }
}

export const siteDir = resolve(process.env.SHOW_WEB_SITE || new URL("../../build-web/site", import.meta.url).pathname);
export const checkDir = resolve(process.env.SHOW_WEB_CHECK || new URL("../../build-web/check", import.meta.url).pathname);

// Run in the page before it loads: every node that SDL connects to the
// speakers is also connected to an analyser, so that a test can hear it.
export function tapAudioOutput() {
  const connect = AudioNode.prototype.connect;
  window.showAudioTap = { analysers: [] };
  AudioNode.prototype.connect = function (destination, ...rest) {
    if (destination instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      window.showAudioTap.analysers.push(analyser);
      window.showAudioTap.context = this.context;
    }
    return connect.call(this, destination, ...rest);
  };
}

// The largest sample heard on the tapped output over `ms`, and the context's state.
export async function listen(page, ms) {
  return page.evaluate(async (ms) => {
    const tap = window.showAudioTap;
    if (!tap || !tap.analysers.length) return { state: "none", peak: 0 };
    const buffer = new Float32Array(2048);
    let peak = 0;
    const end = performance.now() + ms;
    while (performance.now() < end) {
      for (const a of tap.analysers) {
        a.getFloatTimeDomainData(buffer);
        for (const v of buffer) peak = Math.max(peak, Math.abs(v));
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    return { state: tap.context.state, peak };
  }, ms);
}

// Mean and largest channel difference of two PNG data URLs of one size, and
// how many pixels differ by more than `step`; also each image's mean level.
export async function compareImages(page, a, b, step = 16) {
  return page.evaluate(
    async ({ a, b, step }) => {
      const pixels = async (url) => {
        const img = new Image();
        img.src = url;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, img.width, img.height);
      };
      const [x, y] = await Promise.all([pixels(a), pixels(b)]);
      if (x.width !== y.width || x.height !== y.height)
        return { sizes: [x.width, x.height, y.width, y.height] };
      let sum = 0, max = 0, over = 0, levelA = 0, levelB = 0, litA = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let pixelMax = 0;
        for (let k = 0; k < 3; k++) {
          const d = Math.abs(x.data[i + k] - y.data[i + k]);
          sum += d;
          pixelMax = Math.max(pixelMax, d);
          levelA += x.data[i + k];
          levelB += y.data[i + k];
        }
        max = Math.max(max, pixelMax);
        if (Math.max(x.data[i], x.data[i + 1], x.data[i + 2]) > 40) litA += 1;
        if (pixelMax > step) over += 1;
      }
      const n = (x.data.length / 4) * 3;
      const count = x.data.length / 4;
      return { mean: sum / n, max, overShare: over / count, levelA: levelA / n, levelB: levelB / n, litShareA: litA / count };
    },
    { a, b, step }
  );
}

// The page's own state (without the kept frames).
export function pageState(page) {
  return page.evaluate(() => ({ ...window.showPage, captures: Object.keys(window.showPage.captures) }));
}
