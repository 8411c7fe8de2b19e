// The page around the game: downloads the game with a progress bar that shows the bytes that
// really arrived, starts it on the canvas, offers full screen, unlocks sound on the first
// touch, and says so plainly when the browser cannot run it.
//
// Served from this machine (127.0.0.1, localhost), the page also takes a command line for the
// game from the address, for development and the browser tests:
//   ?args=--fixed-dt 0.02 --script /tests/e2e/first_shot.txt&files=/tests/e2e/first_shot.txt
// `files` are fetched from the same server into the game's file system, at the same path,
// before the game starts. Served from anywhere else the address is ignored: a link cannot
// run a script or point the game at other files.
"use strict";

(function () {
  const loopback = ["127.0.0.1", "localhost", "[::1]"].includes(location.hostname);
  const query = loopback ? new URLSearchParams(location.search) : new URLSearchParams();
  const args = (query.get("args") || "").split(" ").filter((word) => word.length > 0);
  const files = (query.get("files") || "").split(",").filter((path) => path.startsWith("/"));

  const loading = document.getElementById("loading");
  const fill = document.getElementById("loading-fill");
  const text = document.getElementById("loading-text");
  const canvas = document.getElementById("canvas");

  // What the tests read: when the first frame came, the exit code, the game's messages.
  const page = (window.rubblePage = { started: performance.now(), firstFrame: null, exitCode: null, log: [] });

  function showProblem(message) {
    document.getElementById("problem-text").textContent = message;
    document.getElementById("problem").hidden = false;
    loading.classList.add("done");
  }
  document.getElementById("reload").addEventListener("click", () => location.reload());

  function showProgress(fraction, label) {
    const percent = Math.round(Math.min(1, fraction) * 100);
    fill.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
    text.textContent = label || "Loading " + percent + " %";
  }

  // Fetches every file, reporting the bytes received over all of them. A server that
  // compresses on the fly sends no length the bytes can be counted against: then the bar
  // moves by whole files.
  async function download(names) {
    const responses = await Promise.all(names.map((name) => fetch(name)));
    responses.forEach((response, i) => {
      if (!response.ok) throw new Error(names[i] + ": " + response.status + " " + response.statusText);
    });
    const sizes = responses.map((response) =>
      response.headers.get("Content-Encoding") ? 0 : Number(response.headers.get("Content-Length")) || 0);
    const total = sizes.every((size) => size > 0) ? sizes.reduce((a, b) => a + b, 0) : 0;
    let received = 0;
    let finished = 0;
    return Promise.all(responses.map(async (response) => {
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        if (total) showProgress(received / total);
      }
      finished += 1;
      if (!total) showProgress(finished / names.length);
      const bytes = new Uint8Array(chunks.reduce((n, chunk) => n + chunk.length, 0));
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      return bytes.buffer;
    }));
  }

  // Files the address asks for, written into the game's file system before it starts.
  function fetchIntoGame(Module) {
    for (const path of files) {
      Module.addRunDependency("file " + path);
      fetch(path)
        .then((response) => {
          if (!response.ok) throw new Error(path + ": " + response.status);
          return response.arrayBuffer();
        })
        .then((buffer) => {
          Module.FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
          Module.FS.writeFile(path, new Uint8Array(buffer));
          Module.removeRunDependency("file " + path);
        })
        .catch((error) => showProblem("A file for the game could not be fetched:\n" + error.message));
    }
  }

  function unlockSound() {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== "running") context.resume();
  }
  for (const name of ["touchstart", "pointerdown", "keydown"]) {
    window.addEventListener(name, unlockSound, { capture: true, passive: true });
  }

  // Full screen, turned to landscape where the browser lets a page lock the orientation.
  const fullscreen = document.getElementById("fullscreen");
  function updateFullscreenButton() {
    fullscreen.hidden = !document.fullscreenEnabled || !!document.fullscreenElement || !loading.classList.contains("done");
  }
  fullscreen.addEventListener("click", async () => {
    unlockSound();
    try {
      await document.documentElement.requestFullscreen({ navigationUI: "hide" });
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock("landscape");
    } catch (error) {
      // Refused (a desktop browser will not lock the orientation): the page plays as it is.
    }
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", updateFullscreenButton);

  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  // Pinch zoom on browsers that ignore the viewport's user-scalable.
  document.addEventListener("gesturestart", (event) => event.preventDefault());

  if (typeof WebAssembly !== "object" || !document.createElement("canvas").getContext("webgl2")) {
    showProblem("It needs WebAssembly and WebGL 2, which this browser does not offer or has turned off.");
    return;
  }

  download(["rubble.wasm", "rubble.data"])
    .then(([wasm, data]) => {
      showProgress(1, "Starting…");
      window.Module = {
        canvas: canvas,
        arguments: args,
        wasmBinary: wasm,
        getPreloadedPackage: () => data,
        preRun: [function () { fetchIntoGame(Module); }],
        print: (line) => {
          page.log.push(line);
          console.log(line);
        },
        printErr: (line) => {
          page.log.push(line);
          console.warn(line);
        },
        setStatus: () => {},
        onFirstFrame: () => {
          page.firstFrame = performance.now();
          loading.classList.add("done");
          updateFullscreenButton();
          canvas.focus();
        },
        onGameEnd: (code) => {
          page.exitCode = code;
          if (code !== 0 && args.length === 0) showProblem("The game stopped (code " + code + ").");
        },
        onAbort: (what) => showProblem("The game stopped on an error:\n" + what),
      };
      // An error before the first frame would leave the loading screen up for good.
      window.addEventListener("error", (event) => {
        if (page.firstFrame === null) showProblem("The game could not start:\n" + event.message);
      });
      const script = document.createElement("script");
      script.src = "rubble.js";
      script.onerror = () => showProblem("rubble.js could not be loaded.");
      document.body.appendChild(script);
    })
    .catch((error) => showProblem("The game could not be downloaded:\n" + error.message));
})();
