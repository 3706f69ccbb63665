// The browser build's budgets: the site's gzipped size (at most 2.5 MB), the time from navigation
// to the first level on screen in headless Chromium (at most 1.5 s), the wasm sim's speed as a
// ratio of the native one's in the same run, and the page's frame time while the bot plays.
// Usage: node web_bench.mjs NATIVE_PROGRAM WEB_BUILD_DIR
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser } from '../tests/web/browser.mjs';
import { serveSite } from '../tests/web/site_server.mjs';

const [nativeProgram, webBuild] = process.argv.slice(2);
const siteDir = join(webBuild, 'site');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const report = (name, value, unit, limit) =>
  console.log(`${name.padEnd(34)} ${value.padStart(10)} ${unit.padEnd(6)}${limit ? `  (budget ${limit})` : ''}`);

// Size: every file of the site as a server would send it compressed.
let gzipped = 0;
for (const name of readdirSync(siteDir)) gzipped += gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length;
report('site, gzipped', (gzipped / 1e6).toFixed(2), 'MB', '2.5 MB');

// Sim speed: the same bot run of the first level, native and wasm, fastest of three each.
const simArgs = ['sim', '--level', '0', '--bot', '--seconds', '300', '--stop-on', 'game_finished'];
const wall = (command, args) => {
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const out = execFileSync(command, [...args, ...simArgs], { encoding: 'utf8' });
    runs.push(JSON.parse(out.trim().split('\n').pop()).wallSeconds);
  }
  return Math.min(...runs);
};
const nativeWall = wall(nativeProgram, []);
const wasmWall = wall(process.execPath, [join(webBuild, 'stackfort.js')]);
report('sim level 1, native', nativeWall.toFixed(3), 's');
report('sim level 1, wasm under node', wasmWall.toFixed(3), 's');
report('wasm / native sim time', (wasmWall / nativeWall).toFixed(2), 'x');

// The page: first level on screen (the first animation frame after the game started, from
// navigation), median of five fresh loads; then frame times while the bot plays.
const site = await serveSite(siteDir);
const chromium = await launchBrowser();
try {
  const onScreen = [];
  for (let i = 0; i < 5; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${site.url}?level=0`);
    await page.waitForFunction(() => window.stackfortFirstFrame !== undefined, { timeout: 60000 });
    onScreen.push(await page.evaluate(() => window.stackfortFirstFrame));
    await context.close();
  }
  report('first level on screen', (median(onScreen) / 1000).toFixed(2), 's', '1.5 s');

  const page = await chromium.browser.newPage();
  await page.goto(`${site.url}?level=0&bot=1`);
  await page.waitForFunction(() => window.stackfortFirstFrame !== undefined, { timeout: 60000 });
  await new Promise((r) => setTimeout(r, 3000));
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const step = (now) => {
      times.push(now - last);
      last = now;
      if (times.length < 300) requestAnimationFrame(step);
      else resolve(times);
    };
    requestAnimationFrame(step);
  }));
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  report(`frame time, median (${size[0]}x${size[1]})`, median(frames).toFixed(1), 'ms');
  report('frame time, 95th percentile', percentile(frames, 0.95).toFixed(1), 'ms');
  console.log('(headless Chromium draws WebGL2 on SwiftShader, the CPU: no phone GPU figure)');
} finally {
  await chromium.close();
  site.close();
}
