// The show in the browser against the native build, on a 60 fps stepped
// clock, in one run to the show's own end at 120 s (the real end, once):
// - the simulation (cameras' matrices, every live particle) is the native
//   one bit for bit at frames 600, 3000 and 6000;
// - the frames at 12, 60 and 100 s are close to show-capture's frames of the
//   same number (SwiftShader rounds differently from llvmpipe), within the
//   bounds below, measured on this machine.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { checkDir, compareImages, launch, pageState, serve, siteDir, waitFor } from "./lib.mjs";

const reference = process.env.SHOW_WEB_REFERENCE;

// Frame number (60 fps) -> show-capture's file of that show time.
const frames = [
  [720, "frame_012.000.png"],
  [3600, "frame_060.000.png"],
  [6000, "frame_100.000.png"],
];

// Measured here (SwiftShader against llvmpipe): mean channel difference
// 0.06, 0.32 and 0.01 of 255 at frames 720, 3600 and 6000, and 0.00 %,
// 0.08 % and 0.00 % of pixels off by more than 16 (at 60 s the floor's
// filtered texels and the cubes' edges, up to 132 on a few pixels). The
// bounds leave room for another machine's rounding; a frame one step off in
// time or a missing texture is far beyond them.
const MEAN_BOUND = 1.0;
const OVER_BOUND = 0.005;

test("the browser's simulation and frames are the native build's, and the show ends by itself at 120 s", async (t) => {
  assert.ok(reference, "SHOW_WEB_REFERENCE names the native checksums and frames (tests/web/run.sh)");
  const native = readFileSync(join(reference, "checksums.txt"), "utf8")
    .split("\n")
    .filter((l) => l.startsWith("simulation checksum frame"));
  assert.equal(native.length, 3, "the native checksums");

  const server = await serve([siteDir, checkDir]);
  const b = await launch();
  try {
    const capture = frames.map(([n]) => n).join(",");
    await b.page.goto(server.url + `?program=show-check&render=800x600&pace=timer&fullscreen=0&capture=${capture}`);
    await waitFor(b.page, () => window.showPage.state === "ready", null, "the page to load", 30000);
    await b.page.click("#play");
    await waitFor(b.page, () => window.showPage.state === "ended", null, "the show's own end", 20 * 60 * 1000);
    const state = await pageState(b.page);

    // The end: the show's WinMain returned 0 after the frame past 120 s.
    assert.equal(state.exitCode, 0);
    assert.equal(await b.page.textContent("#end-title"), "The end");
    assert.ok(state.presents >= 7201 && state.presents <= 7203, `${state.presents} frames`);

    const browser = state.lines.filter((l) => l.startsWith("simulation checksum frame"));
    assert.deepEqual(browser, native);

    for (const [frame, file] of frames) {
      const ours = await b.page.evaluate((n) => window.showPage.captures[n], frame);
      const theirs = "data:image/png;base64," + readFileSync(join(reference, file)).toString("base64");
      const d = await compareImages(b.page, ours, theirs);
      t.diagnostic(`frame ${frame}: mean ${d.mean?.toFixed(3)}, max ${d.max}, over 16: ${(d.overShare * 100).toFixed(2)} %`);
      assert.equal(d.sizes, undefined, `frame ${frame}: sizes ${d.sizes}`);
      assert.ok(d.litShareA > 0.001, `frame ${frame} is black`);
      assert.ok(d.mean < MEAN_BOUND, `frame ${frame}: mean difference ${d.mean}`);
      assert.ok(d.overShare < OVER_BOUND, `frame ${frame}: ${d.overShare} of pixels differ by more than 16`);
    }
  } finally {
    await b.close();
    await server.close();
  }
});
