// Frames a second of each scene in headless chromium (SwiftShader): the show
// on the stepped clock at 800x600, as fast as the browser draws, timed over
// 240 frames around 12, 60 and 100 s (the windows show-bench-scenes times
// natively). Not a test: `node tests/web/measure.mjs` after scripts/web.sh.
import { checkDir, launch, serve, siteDir, waitFor } from "./lib.mjs";

const windows = [["first", 720], ["second", 3600], ["finale", 6000]];
const server = await serve([siteDir, checkDir]);
// Past the display's 60 a second, so that the figure is the browser's own speed.
const b = await launch({ extraArgs: ["--disable-frame-rate-limit", "--disable-gpu-vsync"] });
try {
  await b.page.goto(server.url + "?program=show-check&render=800x600&pace=timer&fullscreen=0&times=1");
  await waitFor(b.page, () => window.showPage.state === "ready", null, "the page", 30000);
  await b.page.click("#play");
  await waitFor(b.page, () => window.showPage.presents > 6130, null, "frame 6130", 30 * 60 * 1000);
  const times = await b.page.evaluate(() => window.showPage.presentTimes);
  const first = await b.page.evaluate(() => window.showPage.firstFrameMs);
  console.log(`Play to first frame: ${first.toFixed(0)} ms`);
  for (const [name, at] of windows) {
    const span = times[at + 120] - times[at - 120];
    console.log(`${name} scene (frames ${at - 120} to ${at + 120}): ${((240 * 1000) / span).toFixed(1)} fps`);
  }
} finally {
  await b.close();
  await server.close();
}
