// The browser build in a real browser: serves the built page from 127.0.0.1, starts the
// system's Chromium headless (driven over the DevTools protocol on a pipe, so nothing is
// downloaded and no port is opened for it), and checks as a player would that
//  - the page starts and draws with WebGL2 (software, SwiftShader), with its sound
//    through Web Audio,
//  - an item in the page's storage that the store never wrote is skipped, not fatal,
//  - the driver's golden scripts on the shipped content give, in the 32-bit page, the
//    replies recorded natively, byte for byte,
//  - the greedy bot wins the first level through the page's exported entry point,
//  - after a reload the stored level counter is still the one the win gave,
//  - a tap of the finger starts the next level, a mouse drag steers the runner, and the
//    game's sounds reach Web Audio,
//  - the canvas shows a picture (saved as screenshot.png beside the page), not a blank.
//
//   node tests/web/browser_test.mjs BUILD_DIR
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const buildDir = path.resolve(process.argv[2] || "build/web");
const goldenDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../sim/golden");
const kTestSeconds = 300;  // the whole run, whatever hangs
const kStartSeconds = 90;  // one page load until the game runs

const results = [];
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/install-web-deps installs it)");
}

// ---- the page's server: build/web on 127.0.0.1, an unused port ----

const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
};

function serve(root) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    const name = url.pathname === "/" ? "/index.html" : decodeURIComponent(url.pathname);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store",
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- Chromium over the DevTools protocol: JSON messages ended by NUL on fds 3 and 4 ----

class Browser {
  constructor(executable, profile) {
    const flags = [
      "--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--mute-audio",
      // A player has tapped the page before sound starts; the test has not.
      "--autoplay-policy=no-user-gesture-required",
      // A container's small /dev/shm would make the renderer crash.
      "--disable-dev-shm-usage",
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      `--user-data-dir=${profile}`, "--window-size=540,960", "--remote-debugging-pipe",
    ];
    if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
    flags.push("about:blank");
    this.process = spawn(executable, flags, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    this.log = "";
    this.process.stderr.on("data", (chunk) => { this.log += chunk; });
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let pending = Buffer.alloc(0);
    this.process.stdio[4].on("data", (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        const message = JSON.parse(pending.subarray(0, end).toString());
        pending = pending.subarray(end + 1);
        this.receive(message);
      }
    });
    this.exited = new Promise((resolve) => this.process.on("exit", resolve));
  }

  receive(message) {
    if (message.id !== undefined && this.waiting.has(message.id)) {
      const { resolve, reject, method } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), sleep(5000)]);
    } catch {}
    await Promise.race([this.exited, sleep(5000)]);
    if (this.process.exitCode === null) this.process.kill("SIGKILL");
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the page ----

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        const text = message.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
        this.console.push(text);
      } else if (message.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + JSON.stringify(message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text));
      }
    });
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const reply = await this.send("Runtime.evaluate", {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (reply.exceptionDetails)
      throw new Error(`${expression}: ${reply.exceptionDetails.exception?.description ?? reply.exceptionDetails.text}`);
    return reply.result.value;
  }

  // Waits until `expression` holds in the page; false after `seconds`.
  async until(expression, seconds) {
    const deadline = Date.now() + seconds * 1000;
    while (Date.now() < deadline) {
      if (await this.evaluate(expression)) return true;
      await sleep(100);
    }
    return false;
  }

  // Loads (or reloads) the page and waits for the game to run; false when it does not.
  async load(url) {
    this.console = [];
    if (url) await this.send("Page.navigate", { url });
    else await this.send("Page.reload", { ignoreCache: true });
    const deadline = Date.now() + kStartSeconds * 1000;
    while (Date.now() < deadline) {
      await sleep(250);
      try {
        if (await this.evaluate("window.bonerunStarted === true")) return true;
      } catch {}  // the old document may be going away
    }
    return false;
  }
}

// The pixels of a PNG as Chromium writes its screenshots (8 bits a channel, RGB or RGBA,
// not interlaced), decoded with node's zlib.
function decodePng(bytes) {
  if (bytes.toString("latin1", 1, 4) !== "PNG") throw new Error("not a PNG");
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("latin1", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("a PNG form the test does not read");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG colour type ${body[9]}`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// How much the picture shows: its colours (to 5 bits a channel) and the share of pixels
// that are not near black, over the canvas's part of the page.
function lookAt(png, box) {
  const colours = new Set();
  let lit = 0, samples = 0;
  for (let y = Math.ceil(box.y); y < Math.min(png.height, box.y + box.height); y += 3)
    for (let x = Math.ceil(box.x); x < Math.min(png.width, box.x + box.width); x += 3, ++samples) {
      const i = (y * png.width + x) * png.channels;
      const [r, g, b] = [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      if (r + g + b > 60) ++lit;
    }
  return { width: png.width, height: png.height, colours: colours.size, litShare: lit / Math.max(samples, 1) };
}

const kRenderer = `(() => {
  const gl = document.createElement("canvas").getContext("webgl2");
  if (!gl) return "no WebGL2";
  const info = gl.getExtension("WEBGL_debug_renderer_info");
  return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
})()`;

async function main() {
  for (const file of ["index.html", "index.js", "index.wasm", "index.data"])
    if (!fs.existsSync(path.join(buildDir, file)))
      throw new Error(`${path.join(buildDir, file)} is missing: build the page first (make web)`);
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bonerun-chromium-"));
  const browser = new Browser(findChromium(), profile);
  const timer = setTimeout(() => {
    console.log(`FAIL the browser test took longer than ${kTestSeconds} s`);
    browser.process.kill("SIGKILL");
    process.exit(1);
  }, kTestSeconds * 1000);
  let page;
  try {
    const { targetInfos } = await browser.send("Target.getTargets");
    const target = targetInfos.find((t) => t.type === "page");
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId: target.targetId, flatten: true });
    page = new Page(browser, sessionId);
    await page.send("Runtime.enable");
    await page.send("Page.enable");

    const started = await page.load(url);
    check("the page starts the game", started, started ? "" : page.console.slice(-20).join("\n"));
    if (!started) return;
    const sound = await page.evaluate(`(() => {
      const context = typeof AL !== "undefined" && AL.currentCtx;
      return context ? { state: context.audioCtx.state, rate: context.audioCtx.sampleRate,
                         sources: Object.keys(context.sources).length } : null; })()`);
    check("the sound plays through Web Audio", sound !== null && sound.state === "running" && sound.sources === 1,
          JSON.stringify(sound));
    const renderer = await page.evaluate(kRenderer);
    check("WebGL2 runs on SwiftShader", /swiftshader/i.test(renderer), renderer);
    check("the page draws its text from the baked glyph atlas",
          (await page.evaluate("Module._bonerun_draws_text()")) === 1);
    check("a fresh browser starts at the first level",
          (await page.evaluate("Module._bonerun_stored_level()")) === 1);
    check("the store is kept in the browser's storage",
          (await page.evaluate("Module._bonerun_store_persistent()")) === 1);

    // The golden scripts that need no overlay of the content: the page has only its own.
    for (const name of fs.readdirSync(goldenDir).filter((f) => f.endsWith(".script")).sort()) {
      const script = fs.readFileSync(path.join(goldenDir, name), "utf8");
      if (script.startsWith("#overlay ")) continue;
      const recorded = fs.readFileSync(path.join(goldenDir, name.replace(/\.script$/, ".jsonl")), "utf8");
      const replies = await page.evaluate(
          `Module.ccall("bonerun_run_script", "string", ["string"], [${JSON.stringify(script)}])`);
      const expected = recorded.split("\n"), now = replies.split("\n");
      const line = expected.findIndex((text, i) => text !== now[i]);
      check(`${name} replies as recorded natively`, replies === recorded,
            line < 0 ? `${now.length} lines, ${expected.length} recorded`
                     : `line ${line + 1}:\n  recorded: ${expected[line].slice(0, 300)}\n  page:     ${(now[line] ?? "").slice(0, 300)}`);
    }

    // Bad driver lines get their error replies, as natively; none of them stops the page.
    const refusals = (await page.evaluate(`Module.ccall("bonerun_run_script", "string", ["string"],
      ['{"op":"nope"}\\nnot json\\n{"op":"step","frames":-1}\\n{"op":"boot","seed":1}\\n{"op":"step","frames":2}\\n'])`))
      .trim().split("\n").map((line) => JSON.parse(line));
    check("bad driver lines are refused with a reason, and the game goes on",
          refusals.length === 5 && refusals.slice(0, 3).every((r) => r.ok === false && r.error) &&
          refusals.slice(3).every((r) => r.ok === true) &&
          await page.evaluate("Module._bonerun_game_state()") >= 0,
          JSON.stringify(refusals));

    // Something the store never wrote, under the store's own name, and a transaction as a
    // page closed half-way through saving it leaves it.
    await page.evaluate(`localStorage.setItem("bonerun%2Fprogress/Junk", "not a value");
      localStorage.setItem("bonerun%2Fprogress#transaction",
                           "bonerun%2Fprogress/WebTestKey\\ti7\\nbonerun%2Fprogress/WebTestText\\tsa%20b\\n")`);
    const restarted = await page.load();
    const skipped = page.console.some((line) => /ignored 1 items/.test(line));
    check("an item the store never wrote is skipped with a warning", restarted && skipped,
          restarted ? "" : page.console.slice(-20).join("\n"));
    if (!restarted) return;
    const finished = await page.evaluate(`[localStorage.getItem("bonerun%2Fprogress/WebTestKey"),
      localStorage.getItem("bonerun%2Fprogress/WebTestText"),
      localStorage.getItem("bonerun%2Fprogress#transaction")]`);
    check("a half-saved transaction is finished at the next start",
          JSON.stringify(finished) === JSON.stringify(["i7", "sa%20b", null]), JSON.stringify(finished));

    const outcome = JSON.parse(await page.evaluate(
        `Module.ccall("bonerun_play_first_level", "string", [], [])`));
    check("the greedy bot wins the first level", outcome.outcome === "won", JSON.stringify(outcome));
    check("the win moves the level counter on", outcome.levelBefore === 1 && outcome.levelAfter === 2,
          JSON.stringify(outcome));

    const reloaded = await page.load();
    check("the page starts again after a reload", reloaded);
    if (!reloaded) return;
    const level = await page.evaluate("Module._bonerun_stored_level()");
    check("the stored level counter survives the reload", level === 2, `level ${level}`);

    // A player's finger: a tap on the start screen starts the level, and the finger held
    // and moved steers the runner.
    const box = await page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height }; })()`);
    const at = (fx, fy) => [{ x: box.x + box.width * fx, y: box.y + box.height * fy, id: 1 }];
    await page.until("Module._bonerun_game_state() === 2", 30);
    await page.evaluate("Module._bonerun_sound_peak()");  // from the tap on
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0.5, 0.6) });
    await sleep(200);
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const playing = await page.until("Module._bonerun_game_state() === 3", 10);
    check("a tap of the finger starts the level", playing,
          `state ${await page.evaluate("Module._bonerun_game_state()")}`);
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0.5, 0.7) });
    for (let step = 1; step <= 10; ++step) {
      await sleep(100);
      await page.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(0.5 + (step % 4 < 2 ? -0.03 : 0.03), 0.7) });
    }
    // The mouse's left button steers too: dragged to the right, the runner goes right.
    const query = async (fields) => JSON.parse(await page.evaluate(
        `Module.ccall("bonerun_page_query", "string", ["string"], [${JSON.stringify(JSON.stringify(fields))}])`));
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const before = (await query(["player"])).player.position[0];
    const mouse = (type, fx, extra = {}) => page.send("Input.dispatchMouseEvent",
        { type, x: box.x + box.width * fx, y: box.y + box.height * 0.7, button: "left", ...extra });
    await mouse("mousePressed", 0.4, { clickCount: 1, buttons: 1 });
    for (let step = 1; step <= 10; ++step) {
      await sleep(50);
      await mouse("mouseMoved", 0.4 + step * 0.03, { buttons: 1 });
    }
    await sleep(500);
    await mouse("mouseReleased", 0.7, { clickCount: 1, buttons: 0 });
    const after = (await query(["player"])).player.position[0];
    check("a mouse drag to the right steers the runner right", after > before + 0.1,
          `x ${before.toFixed(2)} -> ${after.toFixed(2)}`);
    const refused = await query(["noSuchField"]);
    check("the page's query refuses a field it does not know", refused.ok === false, JSON.stringify(refused));

    // From the tap on, what the page sends to Web Audio is not all silence (the gems and
    // gates of the run, its end). The run goes on the page's real clock, which a busy
    // machine slows: it is given up to 20 s to make a sound.
    let loudest = 0;
    for (let waited = 0; waited < 20000 && loudest < 0.01; waited += 250) {
      await sleep(250);
      loudest = Math.max(loudest, await page.evaluate("Module._bonerun_sound_peak()"));
    }
    const queued = await page.evaluate(`Object.values(AL.currentCtx.sources).map((s) => s.bufQueue.length)`);
    check("the game's sounds reach Web Audio as it starts and runs", loudest >= 0.01 && queued[0] >= 1,
          `peak ${loudest.toFixed(3)}, buffers queued ${queued}`);
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    const screenshot = path.join(buildDir, "screenshot.png");
    fs.writeFileSync(screenshot, Buffer.from(shot.data, "base64"));
    console.log(`saved ${screenshot}`);
    const look = lookAt(decodePng(fs.readFileSync(screenshot)), box);
    check("the screenshot shows a picture, not a blank", look.colours >= 24 && look.litShare > 0.2,
          JSON.stringify(look));
  } catch (error) {
    check("the browser test runs to its end", false, String(error.stack || error));
    if (page) console.log(page.console.slice(-20).join("\n"));
  } finally {
    clearTimeout(timer);
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

await main();
const failed = results.filter((r) => !r.ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 && results.length > 0 ? 0 : 1);
