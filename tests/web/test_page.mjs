// The page as a viewer meets it, in headless chromium: it loads, Play starts
// the show with its music, Esc asks the question, and files that are missing
// or wrong are named. Each case is a fresh browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { compareImages, launch, listen, pageState, serve, siteDir, tapAudioOutput, waitFor } from "./lib.mjs";

const READY_MS = 30000;

// A fresh browser on the site served from a sub-path (relative URLs only).
async function open(query, { override, initScripts = [] } = {}) {
  const server = await serve([siteDir], { prefix: "/some/sub/path/", override });
  const browser = await launch({ initScripts });
  const close = async () => {
    await browser.close();
    await server.close();
  };
  try {
    await browser.page.goto(server.url + query);
    await waitFor(browser.page, () => ["ready", "ended"].includes(window.showPage.state), null, "the page to load", READY_MS);
  } catch (e) {
    await close();
    throw e;
  }
  return { ...browser, close };
}

const presents = (page) => page.evaluate(() => window.showPage.presents);

test("Play starts the show: frames are drawn and the music plays", async () => {
  const b = await open("?render=800x600&capture=60", { initScripts: [tapAudioOutput] });
  try {
    assert.equal(await b.page.isEnabled("#play"), true);
    assert.match(await b.page.textContent("#start h1"), /Show/);
    await b.page.click("#play");
    await waitFor(b.page, () => window.showPage.captures[60], null, "60 frames", 60000);
    const state = await pageState(b.page);
    assert.equal(state.state, "playing");
    assert.deepEqual(state.boxes, []);
    assert.ok(state.firstFrameMs < 5000, `first frame after ${state.firstFrameMs} ms`);
    // The canvas holds a picture: the cube and the particles, not black.
    const frame = await b.page.evaluate(() => window.showPage.captures[60]);
    const black = await b.page.evaluate(() => {
      const c = document.createElement("canvas");
      c.width = 800;
      c.height = 600;
      return c.toDataURL("image/png");
    });
    const seen = await compareImages(b.page, frame, black);
    assert.ok(seen.litShareA > 0.005, `frame 60 is black (${seen.litShareA} of its pixels lit)`);
    // The audio context runs and what it plays is not silence (the music
    // starts with the show).
    const heard = await listen(b.page, 3000);
    assert.equal(heard.state, "running");
    assert.ok(heard.peak > 0.01, `output peak ${heard.peak}`);
    // And the show goes on, at most 60 presents a second (the browser's
    // frames may come faster; the cap holds the cameras' pace).
    const before = await presents(b.page);
    const since = Date.now();
    await b.page.waitForTimeout(2000);
    const rate = ((await presents(b.page)) - before) / ((Date.now() - since) / 1000);
    assert.ok(rate > 0, "no frame in 2 s");
    assert.ok(rate <= 62, `${rate} presents a second`);
  } finally {
    await b.close();
  }
});

test("Esc asks; No goes on; Yes ends at the end screen, and Play again plays", async () => {
  // At a cap of 30 presents a second, below the browser's 60 frames.
  const b = await open("?render=320x240&fps=30");
  try {
    await b.page.click("#play");
    await waitFor(b.page, () => window.showPage.presents > 20, null, "frames", 60000);
    const first = await presents(b.page);
    const since = Date.now();
    await b.page.waitForTimeout(3000);
    const rate = ((await presents(b.page)) - first) / ((Date.now() - since) / 1000);
    assert.ok(rate > 15 && rate <= 31, `${rate} presents a second under a cap of 30`);
    await b.page.keyboard.press("Escape");
    await b.page.waitForSelector("#box:not([hidden])", { timeout: 10000 });
    assert.equal(await b.page.textContent("#box-caption"), "Really?");
    assert.equal(await b.page.textContent("#box-text"), "Are you sure you want to exit?");
    const labels = await b.page.$$eval("#box-buttons button", (els) => els.map((e) => e.textContent));
    assert.deepEqual(labels, ["Yes", "No"]);
    // While the question is open the show draws nothing, as on the desktop.
    const asked = await presents(b.page);
    await b.page.waitForTimeout(500);
    assert.equal(await presents(b.page), asked);
    await b.page.click("#box-buttons button:text('No')");
    await waitFor(b.page, (n) => window.showPage.presents > n + 10, asked, "frames after No", 30000);
    assert.equal(await b.page.isHidden("#box"), true);
    assert.equal((await pageState(b.page)).state, "playing");

    await b.page.keyboard.press("Escape");
    await b.page.waitForSelector("#box:not([hidden])", { timeout: 10000 });
    await b.page.click("#box-buttons button:text('Yes')");
    await waitFor(b.page, () => window.showPage.state === "ended", null, "the end screen", 30000);
    const ended = await pageState(b.page);
    assert.equal(ended.exitCode, 0);
    assert.equal(await b.page.textContent("#end-title"), "The end");
    assert.equal(await b.page.isVisible("#again"), true);

    await b.page.click("#again");
    await waitFor(b.page, () => window.showPage.state === "playing" && window.showPage.presents > 10, null,
      "frames after Play again", 60000);
  } finally {
    await b.close();
  }
});

test("Space pauses the show and its music, and goes on; M mutes the music and gives it back", async () => {
  const b = await open("?render=320x240", { initScripts: [tapAudioOutput] });
  try {
    await b.page.click("#play");
    await waitFor(b.page, () => window.showPage.presents > 60, null, "frames", 60000);
    assert.ok((await listen(b.page, 1500)).peak > 0.01, "no music before the pause");

    await b.page.keyboard.press("Space");
    await b.page.waitForTimeout(500);
    const paused = await presents(b.page);
    const heardPaused = await listen(b.page, 1500);
    // The page stays alive (the analyser's timers ran) while no frame is drawn.
    assert.equal(await presents(b.page), paused, "frames drawn while paused");
    assert.ok(heardPaused.peak < 0.001, `output peak ${heardPaused.peak} while paused`);
    assert.equal((await pageState(b.page)).state, "playing");

    // Esc still asks while paused; No leaves it paused.
    await b.page.keyboard.press("Escape");
    await b.page.waitForSelector("#box:not([hidden])", { timeout: 10000 });
    await b.page.click("#box-buttons button:text('No')");
    await b.page.waitForTimeout(500);
    assert.equal(await presents(b.page), paused, "frames drawn after No while paused");

    await b.page.keyboard.press("Space");
    await waitFor(b.page, (n) => window.showPage.presents > n + 30, paused, "frames after the pause", 30000);
    assert.ok((await listen(b.page, 1500)).peak > 0.01, "no music after the pause");

    await b.page.keyboard.press("m");
    await b.page.waitForTimeout(300);
    const muted = await presents(b.page);
    assert.ok((await listen(b.page, 1500)).peak < 0.001, "music heard while muted");
    assert.ok((await presents(b.page)) > muted + 30, "the show stopped while muted");
    await b.page.keyboard.press("m");
    await b.page.waitForTimeout(300);
    assert.ok((await listen(b.page, 1500)).peak > 0.01, "no music after M again");
  } finally {
    await b.close();
  }
});

test("Leaving full screen asks the question too (as Esc does in Firefox)", async (t) => {
  const b = await open("?render=320x240");
  try {
    await b.page.click("#play");
    await waitFor(b.page, () => window.showPage.presents > 10, null, "frames", 60000);
    const full = await b.page.evaluate(() => !!document.fullscreenElement);
    if (!full) {
      // The headless browser granted no full screen: nothing to leave.
      t.skip("no full screen in this browser");
      return;
    }
    await b.page.evaluate(() => navigator.keyboard && navigator.keyboard.unlock());
    await b.page.evaluate(() => document.exitFullscreen());
    await b.page.waitForSelector("#box:not([hidden])", { timeout: 10000 });
    assert.equal(await b.page.textContent("#box-text"), "Are you sure you want to exit?");
    await b.page.click("#box-buttons button:text('No')");
    assert.equal(await b.page.isHidden("#box"), true);
  } finally {
    await b.close();
  }
});

// A data file the site lacks or serves wrong: the page names it, and the show
// says what it says on the desktop.
const faults = [
  {
    name: "a missing effect file stops the start with the file named",
    override: (path) => (path === "data/Effects.fx" ? { status: 404 } : null),
    ends: true,
    named: [/Effects\.fx: could not be loaded from the site \(404/, /Effects\.fx/, /Scene Initialization - Failed/],
  },
  {
    name: "a hostile effect file is refused, never run",
    override: (path) =>
      path === "data/Effects.fx" ? { body: readFileSync(join(siteDir, "data/Effects.fx"), "utf8") + "\n}}}{{ garbage" } : null,
    ends: true,
    named: [/Effects\.fx/, /Scene Initialization - Failed/],
  },
  {
    name: "a missing texture is named and the show plays on",
    override: (path) => (path === "data/chinito.jpg" ? { status: 404 } : null),
    ends: false,
    named: [/chinito\.jpg: could not be loaded from the site \(404/, /chinito\.jpg/],
  },
  {
    name: "a hostile texture is named and the show plays on",
    override: (path) => (path === "data/w8.jpg" ? { body: Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16, 1, 2, 3]) } : null),
    ends: false,
    named: [/w8\.jpg/],
  },
];

for (const fault of faults) {
  test(fault.name, async () => {
    const b = await open("?render=320x240&fullscreen=0", { override: fault.override });
    try {
      await b.page.click("#play");
      // Start-up boxes are the show's own: answer them as a user would.
      for (;;) {
        const done = await b.page
          .waitForFunction(
            () => window.showPage.state === "ended" || window.showPage.presents > 30 || !document.getElementById("box").hidden,
            null,
            { timeout: 60000, polling: 100 }
          )
          .then(() => b.page.evaluate(() => (document.getElementById("box").hidden ? "on" : "box")));
        if (done !== "box") break;
        await b.page.click("#box-buttons button");
      }
      const state = await pageState(b.page);
      if (fault.ends) {
        await waitFor(b.page, () => window.showPage.state === "ended", null, "the end screen", 30000);
        const text = await b.page.textContent("#end-text");
        assert.equal(await b.page.textContent("#end-title"), "The show could not play");
        for (const pattern of fault.named) assert.match(text, pattern);
        assert.equal((await pageState(b.page)).presents, 0);
      } else {
        assert.equal(state.state, "playing");
        const said = state.lines.join("\n");
        for (const pattern of fault.named) assert.match(said, pattern);
      }
    } finally {
      await b.close();
    }
  });
}

test("a browser without WebGL 2 is told so, and the show stops at its Direct3D start-up", async () => {
  const server = await serve([siteDir]);
  const b = await launch({ extraArgs: ["--disable-webgl", "--disable-webgl2"] });
  try {
    await b.page.goto(server.url + "?fullscreen=0");
    await waitFor(b.page, () => window.showPage.state === "ready", null, "the page to load", READY_MS);
    assert.match(await b.page.textContent("#notice"), /no WebGL 2/);
    await b.page.click("#play");
    for (let i = 0; i < 3; i++) {
      const open = await b.page
        .waitForSelector("#box:not([hidden])", { timeout: 20000 })
        .then(() => true, () => false);
      if (!open) break;
      await b.page.click("#box-buttons button");
    }
    await waitFor(b.page, () => window.showPage.state === "ended", null, "the end screen", 30000);
    assert.match(await b.page.textContent("#end-text"), /Direct3D Initialization - Failed/);
  } finally {
    await b.close();
    await server.close();
  }
});
