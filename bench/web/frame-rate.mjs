// Frame rate of the browser version during the level-2 boss fight, in headless Chromium with
// software WebGL (SwiftShader), beside the desktop build's in an offscreen SDL window (Mesa's
// CPU rasterizer), both played by the bot with the same seed.
//   node bench/web/frame-rate.mjs [--desktop build/squadrun] [--seed 7] [--level 2]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { Browser } from "../../tests/web/cdp.mjs";
import { serve } from "../../scripts/web/serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const desktop = option("--desktop", join(root, "build/squadrun"));
const seed = option("--seed", "7");
const level = option("--level", "2");

function desktopRun() {
  const data = mkdtempSync(join(tmpdir(), "squadrun-fps-"));
  try {
    execFileSync(desktop, ["--bot", "--level", level, "--seed", seed, "--data-dir", data,
      "--report", join(data, "report.json"), "--log-level", "warn"],
      { env: { ...process.env, SDL_VIDEODRIVER: process.env.SDL_VIDEODRIVER || "offscreen" } });
    return JSON.parse(readFileSync(join(data, "report.json"), "utf8"));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

async function browserRun() {
  const server = await serve(join(root, "build-web"));
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage({ width: 360, height: 640, scale: 2 });
    await page.goto(`http://127.0.0.1:${server.address().port}/?bot=1&level=${level}&seed=${seed}`);
    return await page.waitFor("window.squadrunReport", 20 * 60000, "the bot's report");
  } finally {
    await browser.close();
    server.close();
  }
}

const line = (name, report) =>
  console.log(`${name.padEnd(34)} ${report.boss_fps.toFixed(1).padStart(6)} frames/s in the boss fight ` +
    `(${report.result}, ${report.frames} frames in ${report.wall_seconds.toFixed(1)} s)`);
line("browser (Chromium, SwiftShader)", await browserRun());
line("desktop (SDL offscreen, Mesa)", desktopRun());
