// The page around the show: loads the data files and the program, starts the
// show on Play (the click lets the page start sound and full screen), shows
// its message boxes as dialogs, and ends with a "Play again" screen.
//
// Settings from the URL, for tests and for watching: fps=N (presents a second
// at most, 0: the display's rate; default 60), render=WxH|native (the picture's
// pixels; default native, the 4:3 area of the window in device pixels),
// stepped=N (a stepped clock, 1/N s per present), pace=timer (do not wait for
// animation frames), capture=F1,F2 (keep the canvas at those presents, counted
// from 0), times=1 (keep each present's time), program=show|show-check (the
// test build's checks), fullscreen=0.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  let canvas = $("canvas");
  const stage = $("stage");

  // What tests read: the page's state, the show's lines, kept frames.
  const page = (window.showPage = {
    state: "loading",
    presents: 0,
    lines: [],
    boxes: [],
    captures: {},
    exitCode: null,
    failure: null,
  });

  function fail(text) {
    page.failure = text;
    console.error("show: " + text);
  }

  function line(text) {
    page.lines.push(text);
    console.log(text);
  }

  function problemLine(text) {
    page.lines.push(text);
    console.error(text);
  }

  // ---- what the browser offers -------------------------------------------

  const hasWasm = typeof WebAssembly === "object" && typeof WebAssembly.instantiate === "function";
  const hasWebGl2 = (() => {
    try {
      return !!document.createElement("canvas").getContext("webgl2");
    } catch (e) {
      return false;
    }
  })();

  function notice(text) {
    const el = $("notice");
    el.textContent = text;
    el.hidden = false;
    console.warn("show: " + text);
  }

  // ---- loading ------------------------------------------------------------

  const program = params.get("program") === "show-check" ? "show-check" : "show";
  const files = new Map(); // name -> Uint8Array
  const missing = []; // lines naming the files that could not be loaded
  let loaded = null;

  function setProgress(done, total) {
    const share = total > 0 ? Math.min(1, done / total) : 0;
    $("progress-bar").style.width = (share * 100).toFixed(1) + "%";
    $("progress-text").textContent =
      "Loading… " + (done / 1048576).toFixed(1) + " of " + (total / 1048576).toFixed(1) + " MB";
  }

  async function fetchWithProgress(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(response.status + " " + response.statusText);
    if (!response.body || !response.body.getReader) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      onBytes(bytes.length);
      return bytes;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  async function loadAll() {
    const list = await (await fetch("files.json")).json();
    const wasmGuess = 1.5 * 1048576;
    const total = list.files.reduce((sum, f) => sum + f.size, 0) + wasmGuess;
    let done = 0;
    const count = (n) => {
      done += n;
      setProgress(done, total);
    };
    setProgress(0, total);
    const wasm = fetchWithProgress(program + ".wasm", count);
    const script = new Promise((resolve, reject) => {
      const el = document.createElement("script");
      el.src = program + ".js";
      el.onload = resolve;
      el.onerror = () => reject(new Error(program + ".js could not be loaded"));
      document.head.appendChild(el);
    });
    await Promise.all(
      list.files.map(async (f) => {
        try {
          files.set(f.name, await fetchWithProgress("data/" + encodeURIComponent(f.name), count));
        } catch (e) {
          // The show names the file itself, as on the desktop; the page says why.
          missing.push(f.name + ": could not be loaded from the site (" + e.message + ")");
        }
      })
    );
    const wasmBytes = await wasm;
    await script;
    setProgress(total, total);
    return wasmBytes;
  }

  // ---- the canvas ----------------------------------------------------------

  let devicePixels = null; // [w, h] of the canvas in device pixels

  function measureCanvas() {
    const rect = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(rect.width * ratio)), Math.max(1, Math.round(rect.height * ratio))];
  }

  const observer =
    typeof ResizeObserver === "function" &&
    new ResizeObserver((entries) => {
      const entry = entries[0];
      if (entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0]) {
        const box = entry.devicePixelContentBoxSize[0];
        devicePixels = [box.inlineSize, box.blockSize];
      } else {
        devicePixels = measureCanvas();
      }
      fitCanvas();
    });

  function observeCanvas() {
    if (!observer) return;
    try {
      observer.observe(canvas, { box: "device-pixel-content-box" });
    } catch (e) {
      observer.observe(canvas);
    }
  }
  observeCanvas();

  // Each play draws on a canvas of its own: a WebGL context lives as long as
  // its canvas, and a new run must not inherit the last one's.
  function freshCanvas() {
    if (observer) observer.unobserve(canvas);
    const next = document.createElement("canvas");
    next.id = "canvas";
    next.tabIndex = -1;
    canvas.replaceWith(next);
    canvas = next;
    devicePixels = null;
    observeCanvas();
  }

  // The drawing buffer follows the window, in device pixels; Present fits
  // the picture into it. Set only when it differs: every set clears it.
  let toldSize = "";
  function fitCanvas() {
    // A resize clears the picture, and none is drawn while a box is open
    // (leaving full screen opens one): the last frame stays, stretched,
    // until the answer.
    if (boxOpen) return;
    const [w, h] = devicePixels || measureCanvas();
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    // SDL takes the drawable's size from its window: tell it the canvas's.
    if (instance && state === "playing" && toldSize !== w + "x" + h && instance._show_canvas_resized(w, h)) {
      toldSize = w + "x" + h;
    }
  }

  // The picture's own pixels: the largest even 4:3 area of the window (of the
  // screen, going full screen), in device pixels.
  function renderSize(fullScreen) {
    const asked = params.get("render");
    if (asked && /^\d+x\d+$/.test(asked)) return asked;
    const ratio = window.devicePixelRatio || 1;
    const w = (fullScreen ? screen.width : window.innerWidth) * ratio;
    const h = (fullScreen ? screen.height : window.innerHeight) * ratio;
    let fw = Math.min(w, (h * 4) / 3);
    let fh = (fw * 3) / 4;
    fw = Math.max(2, Math.floor(fw / 8) * 8);
    fh = (fw * 3) / 4;
    if (fh % 2) fh -= 1;
    return fw + "x" + fh;
  }

  // ---- the show's message boxes ------------------------------------------

  let boxOpen = null; // the open box's key handler
  let wasFullScreen = false;

  function showBox(box) {
    page.boxes.push({ caption: box.caption, text: box.text });
    return new Promise((resolve) => {
      $("box-caption").textContent = box.caption;
      $("box-text").textContent = box.text;
      const buttons = $("box-buttons");
      buttons.textContent = "";
      const answer = (id) => {
        window.removeEventListener("keydown", boxOpen, true);
        window.removeEventListener("keyup", swallow, true);
        boxOpen = null;
        $("box").hidden = true;
        page.boxAnswered = id;
        // The click on a button may take the page back to full screen.
        if (wasFullScreen && !document.fullscreenElement && state === "playing") goFullScreen();
        canvas.focus();
        resolve(id);
      };
      let first = null;
      for (const b of box.buttons) {
        const el = document.createElement("button");
        el.type = "button";
        el.textContent = b.label;
        el.addEventListener("click", () => answer(b.id));
        buttons.appendChild(el);
        if (b.id === box.returnId) first = el;
      }
      // The box has the keys while it is open, as a modal box has; the
      // show never sees them (SDL listens behind it, on the window).
      const swallow = (e) => e.stopImmediatePropagation();
      boxOpen = (e) => {
        e.stopImmediatePropagation();
        if (e.key === "Escape") {
          e.preventDefault();
          answer(box.escapeId);
        } else if (e.key === "Enter" && !(e.target instanceof HTMLButtonElement)) {
          e.preventDefault();
          answer(box.returnId);
        }
      };
      window.addEventListener("keydown", boxOpen, true);
      window.addEventListener("keyup", swallow, true);
      $("box").hidden = false;
      (first || buttons.firstChild).focus();
    });
  }

  // ---- full screen and Esc -------------------------------------------------

  let state = "loading";
  let lastEscapeKey = -1e9;
  let instance = null;

  async function goFullScreen() {
    if (params.get("fullscreen") === "0" || !stage.requestFullscreen) return;
    try {
      await stage.requestFullscreen({ navigationUI: "hide" });
      wasFullScreen = true;
      // Chromium: with Esc locked, a press reaches the show and only holding
      // it leaves full screen. Firefox has no lock: see fullscreenchange.
      if (navigator.keyboard && navigator.keyboard.lock) {
        await navigator.keyboard.lock(["Escape"]).catch(() => {});
      }
    } catch (e) {
      console.warn("show: no full screen (" + e.message + "); the show plays in the window");
    }
  }

  window.addEventListener(
    "keydown",
    (e) => {
      if (e.key === "Escape") lastEscapeKey = performance.now();
    },
    true
  );

  // The browser took an Esc to leave full screen (Firefox always; Chromium
  // when the lock was refused): the show is asked its question all the same.
  document.addEventListener("fullscreenchange", () => {
    if (document.fullscreenElement || state !== "playing" || boxOpen || !instance) return;
    if (performance.now() - lastEscapeKey < 250) return; // the show had the key itself
    instance._show_press_escape();
  });

  // ---- running the show ----------------------------------------------------

  const captureAt = new Set(
    (params.get("capture") || "")
      .split(",")
      .filter((s) => /^\d+$/.test(s))
      .map(Number)
  );

  const keepTimes = params.get("times") === "1";

  function onPresent() {
    if (keepTimes) (page.presentTimes = page.presentTimes || []).push(performance.now());
    if (captureAt.has(page.presents)) page.captures[page.presents] = canvas.toDataURL("image/png");
    if (page.presents === 0) {
      page.firstFrameMs = performance.now() - page.playAt;
      line("show: first frame " + page.firstFrameMs.toFixed(0) + " ms after Play");
    }
    page.presents += 1;
    fitCanvas();
  }

  function settings(fullScreen) {
    // The checker runs on its own clock and takes no options.
    const fps = params.get("fps") && /^\d+$/.test(params.get("fps")) ? params.get("fps") : "60";
    const args = program === "show" ? ["--fps", fps] : [];
    const env = { SHOW_RENDER_SIZE: renderSize(fullScreen) };
    const stepped = params.get("stepped");
    if (stepped && /^\d+$/.test(stepped)) env.SHOW_WEB_STEPPED_FPS = stepped;
    if (params.get("pace") === "timer") env.SHOW_WEB_PACE = "timer";
    return { args, env };
  }

  function ended(code, why) {
    if (state === "ended") return;
    state = page.state = "ended";
    page.exitCode = code;
    const audio = instance && instance.SDL2 && instance.SDL2.audioContext;
    if (audio && audio.close) audio.close().catch(() => {});
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    const failed = why || page.presents === 0;
    $("end-title").textContent = failed ? "The show could not play" : "The end";
    const text = $("end-text");
    if (failed) {
      const said = why ? [why] : page.boxes.map((b) => b.caption + ": " + b.text);
      text.textContent = [...missing, ...said].join("\n") || "It stopped before its first frame.";
      fail(text.textContent);
      text.hidden = false;
    } else {
      text.hidden = true;
    }
    $("end").hidden = false;
    $("again").focus();
  }

  async function play(wasmBytes) {
    $("start").hidden = true;
    $("end").hidden = true;
    page.presents = 0;
    page.captures = {};
    page.boxes = [];
    page.playAt = performance.now();
    if (instance) freshCanvas();
    toldSize = "";
    state = page.state = "playing";
    const fullScreen = params.get("fullscreen") !== "0" && !!stage.requestFullscreen;
    const full = fullScreen ? goFullScreen() : Promise.resolve();
    const { args, env } = settings(fullScreen);
    for (const m of missing) problemLine(m);
    canvas.focus();
    try {
      instance = await createShow({
        canvas: canvas,
        wasmBinary: wasmBytes,
        print: line,
        printErr: problemLine,
        showBox: showBox,
        onPresent: onPresent,
        onExit: (code) => ended(code, null),
        onAbort: (what) => ended(null, "The show stopped unexpectedly: " + what),
      });
    } catch (e) {
      ended(null, "The program could not start: " + (e && e.message ? e.message : e));
      return;
    }
    for (const [name, bytes] of files) instance.FS.writeFile("/" + name, bytes);
    instance.FS.chdir("/");
    Object.assign(instance.ENV, env);
    await full;
    try {
      instance.callMain(args);
    } catch (e) {
      if (!(e && e.name === "ExitStatus")) ended(null, "The show stopped unexpectedly: " + e);
    }
  }

  async function start() {
    if (!hasWasm) {
      notice("This browser cannot run WebAssembly, which the show is built as: it cannot play here.");
      $("progress").hidden = $("progress-text").hidden = true;
      return;
    }
    if (!hasWebGl2) {
      notice(
        "This browser (or its graphics driver) offers no WebGL 2, which the show draws with: " +
          "it will stop at its Direct3D start-up."
      );
    }
    let wasmBytes;
    try {
      wasmBytes = await loadAll();
    } catch (e) {
      fail("The show could not be loaded: " + e.message);
      notice("The show could not be loaded: " + e.message);
      return;
    }
    for (const m of missing) notice(missing.join("\n"));
    $("progress").hidden = true;
    $("progress-text").hidden = true;
    state = page.state = "ready";
    const button = $("play");
    button.disabled = false;
    button.focus();
    button.addEventListener("click", () => play(wasmBytes));
    $("again").addEventListener("click", () => play(wasmBytes));
  }

  start();
})();
