// The browser version in headless Chromium: serves build-web/ on 127.0.0.1, then checks that
// the lobby draws its gold and play button where the screen template puts them, that on a fresh
// save a tap on the play button and drags start a run, pass the tutorial's swipe step and steer,
// that hiding the page saves at once, that a storage failure is shown and retried, that a failed
// final copy into storage fails the final save, that a bot's level 1 ends as the desktop build's
// headless bot run with the same seed does, and that the gold won survives a reload.
//   node tests/web/browser-test.mjs [--desktop build/squadrun] [--screenshot docs/web-lobby.png]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { Browser, sleep } from "./cdp.mjs";
import { centre, kLogical, widgetRect } from "./layout.mjs";
import { decodePng } from "./png.mjs";
import { serve } from "../../scripts/web/serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const desktop = option("--desktop", join(root, "build/squadrun"));
const screenshotFile = option("--screenshot", "");
const seed = Number(option("--seed", "7"));
const panel = join(root, "content/ui/GamePanel.json");

// The page is 360x640 CSS pixels at 2 device pixels each: the canvas is the 720x1280 screen.
const kCss = { width: 360, height: 640, scale: 2 };
const toCss = ({ x, y }) => ({
  x: (x * kCss.width) / kLogical.width,
  y: ((kLogical.height - y) * kCss.height) / kLogical.height,
});

let passed = 0;
let failed = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    ++passed;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The lobby has settled with `panels` on top: the lobby itself, or a tutorial step over it.
const lobbyWith = (...panels) => `typeof Module !== 'undefined' && Module.calledRun && ${JSON.stringify(panels)}.includes(Module.report().top_panel) && Module.report().frames > 60 && Module.report()`;
const lobbyReady = lobbyWith("GamePanel");
// A save whose tutorial is done (a step past its last one), for the checks that are not about it.
const tutorialDone = "tutorial-step=99";

// The screenshot pixel at a logical point, and the share of a logical rect that matches.
function pixelAt(image, point) {
  const x = Math.round((point.x * image.width) / kLogical.width);
  const y = Math.round(((kLogical.height - point.y) * image.height) / kLogical.height);
  const i = (Math.min(y, image.height - 1) * image.width + Math.min(x, image.width - 1)) * 4;
  return [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
}
function countOf(image, rect, test) {
  return Math.round(shareOf(image, rect, test) * (rect.width / 2 - 2) * (rect.height / 2 - 2));
}
function shareOf(image, rect, test) {
  let hits = 0;
  let all = 0;
  for (let y = rect.y + 2; y < rect.y + rect.height - 2; y += 2) {
    for (let x = rect.x + 2; x < rect.x + rect.width - 2; x += 2) {
      ++all;
      hits += test(pixelAt(image, { x, y })) ? 1 : 0;
    }
  }
  return all ? hits / all : 0;
}
const isWhite = ([r, g, b]) => r > 225 && g > 225 && b > 225;

async function tap(page, point) {
  const at = toCss(point);
  await page.touch("touchStart", [[at.x, at.y]]);
  await sleep(80);
  await page.touch("touchEnd", []);
}

// A finger from `from` (CSS pixels) moving sideways `step` pixels 15 times; `whileDown` runs
// before it lifts.
async function drag(page, from, step, whileDown = async () => {}) {
  await page.touch("touchStart", [[from.x, from.y]]);
  for (let i = 1; i <= 15; ++i) {
    await page.touch("touchMove", [[from.x + i * step, from.y]]);
    await sleep(40);
  }
  const result = await whileDown();
  await page.touch("touchEnd", []);
  return result;
}

const server = await serve(join(root, "build-web"));
const site = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.launch();
try {
  await check("lobby draws the gold and the play button where the template puts them", async () => {
    const page = await browser.newPage(kCss);
    await page.goto(`${site}?${tutorialDone}`);
    await page.waitFor(lobbyReady, 90000, "the lobby");
    const shot = await page.screenshot();
    if (screenshotFile) writeFileSync(screenshotFile, shot);
    const image = decodePng(shot);
    expect(image.width === 720 && image.height === 1280, `screenshot is ${image.width}x${image.height}`);

    const coin = widgetRect(panel, "SafeArea/TopBar/m_Btn_goldbg/m_Img_gold");
    const [r, g, b] = pixelAt(image, centre(coin));
    expect(r > 180 && g > 120 && b < 110 && r > b + 100, `the coin's centre is ${[r, g, b]}, not gold`);
    const goldText = widgetRect(panel, "SafeArea/TopBar/m_Btn_goldbg/m_Txt_gold");
    expect(countOf(image, goldText, isWhite) >= 10, "no white digits in the gold count");

    const play = widgetRect(panel, "SafeArea/group1/m_Btn_play");
    const orange = ([r, g, b]) => r > 200 && g > 120 && g < 190 && b < 70;
    expect(shareOf(image, play, orange) > 0.5, "the play button is not orange");
    expect(countOf(image, play, isWhite) >= 60, `the play button has no white label (${countOf(image, play, isWhite)} white points)`);
    await page.send("Page.close").catch(() => {});
  });

  await check("on a fresh save a tap on 开始游戏 and drags start a run, pass the swipe step and steer, with sound from the tap on", async () => {
    const page = await browser.newPage(kCss);
    await page.goto(site + "?seed=3");
    const lobby = await page.waitFor(lobbyWith("TutorialPanel"), 90000, "the lobby under the tutorial's first step");
    expect(lobby.tutorial_step === 1, `a fresh save is at tutorial step ${lobby.tutorial_step}`);
    expect(!page.console.some((line) => line.includes("sound starts")), "sound started before a touch");
    await tap(page, centre(widgetRect(panel, "SafeArea/group1/m_Btn_play")));
    const start = centre(widgetRect(panel, "SafeArea/group2/m_Btn_start"));
    // The start zone shows once the camera has lifted; tap it until the run begins.
    const deadline = Date.now() + 30000;
    while ((await page.evaluate("Module.report().state")) !== "gameRunning") {
      expect(Date.now() < deadline, `no run: ${JSON.stringify(await page.evaluate("Module.report()"))}`);
      await sleep(700);
      await tap(page, start);
    }
    expect((await page.evaluate("Module.report().tutorial_step")) === 2, "the tap on 开始游戏 did not pass the first step");

    // The swipe step waits for the squad to stand right of the middle, then holds the run until
    // a swipe; the squad then steps aside and the run goes on.
    const from = toCss({ x: kLogical.width / 2, y: kLogical.height * 0.3 });
    await drag(page, from, 6);
    await page.waitFor("Module.report().state === 'gameGuidance'", 15000, "the swipe step");
    await drag(page, from, -6);
    await page.waitFor("Module.report().state === 'gameRunning' && Module.report().tutorial_step === 3", 10000, "the run after the swipe step");

    const before = (await page.evaluate("Module.report()")).squad_x;
    const after = await drag(page, from, 6, async () => {
      await sleep(300);
      return page.evaluate("Module.report()");
    });
    expect(after.state === "gameRunning", `state ${after.state} after the drag`);
    expect(after.squad_x > before + 0.5, `the squad stayed at x ${before} -> ${after.squad_x}`);
    expect(page.console.some((line) => line.includes("sound starts")), "no sound after the touches");
    await page.send("Page.close").catch(() => {});
  });

  await check("hiding the page saves the progress into IndexedDB at once", async () => {
    const page = await browser.newPage(kCss);
    await page.goto(`${site}?${tutorialDone}`);
    await page.waitFor(lobbyReady, 90000, "the lobby");
    await page.waitFor("!Module.squadrunStorage.pending", 10000, "the first copy into IndexedDB");
    await sleep(1500);  // the online time has moved on, so the save writes a new file
    // No frame can run inside this one task: a copy under way afterwards was started by the hide.
    const copying = await page.evaluate(`(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
      return Module.squadrunStorage.pending;
    })()`);
    expect(copying, "no copy into IndexedDB started when the page was hidden");
    await page.waitFor("!Module.squadrunStorage.pending && Module.squadrunStorage.error === ''", 10000, "the copy to finish");
    await page.send("Page.close").catch(() => {});
  });

  await check("a browser that refuses storage shows that progress cannot be saved", async () => {
    const page = await browser.newPage(kCss);
    await page.send("Page.addScriptToEvaluateOnNewDocument", {
      source: `Object.defineProperty(window, "indexedDB", { get: () => ({ open() { throw new Error("storage is blocked"); } }) });`,
    });
    await page.goto(`${site}?${tutorialDone}`);
    await page.waitFor(lobbyReady, 90000, "the lobby without storage");
    await page.waitFor("getComputedStyle(document.getElementById('storage')).display === 'block'", 10000, "the storage notice");
    const error = await page.evaluate("Module.squadrunStorage.error");
    expect(error.includes("blocked"), `the storage error is "${error}"`);
    // The game hears of the failure as of a failed write, and tries again each second.
    await page.waitFor("Module.squadrunStorage.flushes >= 3", 10000, "the copy tried again");
    expect(page.console.some((line) => line.includes("could not copy progress into the browser's storage")),
      "the game was not told that the copy failed");
    await page.send("Page.close").catch(() => {});
  });

  await check("a final copy into IndexedDB that fails is a failed final save", async () => {
    const page = await browser.newPage(kCss);
    // Storage that fills up once the test says so: every transaction after that is refused.
    await page.send("Page.addScriptToEvaluateOnNewDocument", {
      source: `(() => {
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (...args) {
          if (window.storageFull) throw new DOMException("the disk is full", "QuotaExceededError");
          return transaction.apply(this, args);
        };
      })();`,
    });
    await page.goto(`${site}?${tutorialDone}&frames=400`);
    await page.waitFor(lobbyReady, 90000, "the lobby");
    await page.waitFor("Module.squadrunStorage.flushes > 0 && !Module.squadrunStorage.pending && Module.squadrunStorage.error === ''", 10000, "a copy into IndexedDB that holds");
    const fullAt = await page.evaluate("(window.storageFull = true, window.squadrunReport ? -1 : Module.report().frames)");
    expect(fullAt >= 0, "the run ended before the storage filled up");
    const report = await page.waitFor("window.squadrunReport", 60000, "the report at the frame limit");
    expect(report.frames === 400, `the report came at frame ${report.frames}`);
    expect(report.saved === false, `the report says saved ${report.saved}`);
    expect(page.console.some((line) => line.includes("the final save failed")), "the failed final save was not logged");
    await page.send("Page.close").catch(() => {});
  });

  await check(`?bot=1&level=1&seed=${seed} ends as the desktop's headless bot run, and its gold survives a reload`, async () => {
    const data = mkdtempSync(join(tmpdir(), "squadrun-desktop-"));
    let expected;
    try {
      execFileSync(desktop, ["--headless", "--bot", "--level", "1", "--seed", String(seed),
        "--data-dir", data, "--report", join(data, "report.json"), "--log-level", "warn"]);
      expected = JSON.parse(readFileSync(join(data, "report.json"), "utf8"));
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
    const page = await browser.newPage(kCss);
    await page.goto(`${site}?bot=1&level=1&seed=${seed}`);
    const report = await page.waitFor("window.squadrunReport", 15 * 60000, "the bot's report");
    for (const key of ["result", "level", "state", "top_panel", "gold", "gold_gained", "squad", "kills", "bosses", "frames", "tutorial_step", "saved"]) {
      expect(JSON.stringify(report[key]) === JSON.stringify(expected[key]),
        `${key}: the page says ${JSON.stringify(report[key])}, the desktop ${JSON.stringify(expected[key])}`);
    }
    expect(report.result === "win" && report.gold > 0, `the bot did not win gold: ${JSON.stringify(report)}`);
    await page.waitFor("Module.squadrunStorage.flushes > 0 && !Module.squadrunStorage.pending && Module.squadrunStorage.error === '' ", 20000, "the stored settings in IndexedDB");
    await page.goto(site);
    const reloaded = await page.waitFor(lobbyWith("GamePanel", "TutorialPanel"), 90000, "the lobby after the reload");
    expect(reloaded.gold === report.gold, `gold after the reload is ${reloaded.gold}, not ${report.gold}`);
    expect(reloaded.level === 2, `the next level after the reload is ${reloaded.level}, not 2`);
    expect(reloaded.tutorial_step === report.tutorial_step, `the tutorial step after the reload is ${reloaded.tutorial_step}, not ${report.tutorial_step}`);
  });
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
