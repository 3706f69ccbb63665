// The game in a real browser: the built site served from 127.0.0.1 to Debian's headless Chromium,
// played by touch as on a phone. STACKFORT_SITE names the site folder; the screenshots go to
// STACKFORT_SHOTS for a person to look at.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { startCollector } from './collector.mjs';
import { GamePage, orangeCentre } from './game_page.mjs';
import { changedShare, colourCount } from './png.mjs';
import { serveSite } from './site_server.mjs';

const siteDir = process.env.STACKFORT_SITE;
const shots = process.env.STACKFORT_SHOTS;
assert.ok(siteDir && shots, 'STACKFORT_SITE and STACKFORT_SHOTS name the site and a folder');
mkdirSync(shots, { recursive: true });

const isSceneLoad = (index) => (e) => e.type === 'scene_loaded' && e.buildIndex === index;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let site, chromium;
before(async () => {
  site = await serveSite(siteDir);
  chromium = await launchBrowser();
});
after(async () => {
  await chromium?.close();
  site?.close();
});

test('the first level loads, a tap on start starts it and a held drag moves the character', async () => {
  const game = await GamePage.open(chromium.browser, `${site.url}?level=0&trace=1`);
  await game.waitForEvent(isSceneLoad(0), 'load of the first level');
  await sleep(1000);
  const title = await game.screenshot(join(shots, 'first-level.png'));
  assert.ok(colourCount(title) > 50, 'the canvas shows the level, not a blank');
  const start = orangeCentre(title);
  assert.ok(start, 'the start button is on screen');
  assert.ok(!game.trace.some((e) => e.event === 'game_started'), 'nothing starts before the tap');

  await game.tap(start.x, start.y);
  await game.waitForEvent((e) => e.event === 'game_started', 'game_started after the tap', 5000);
  await sleep(1000);
  const before = await game.screenshot(join(shots, 'started.png'));
  await sleep(1000);
  const standing = await game.screenshot();
  // The camera follows the character: a walk moves the whole ground under it, standing does not.
  const centre = { x: title.width / 2, y: title.height * 0.7 };
  await game.drag(centre, { x: centre.x, y: centre.y - 120 }, 1500);
  const walked = await game.screenshot(join(shots, 'after-drag.png'));
  const still = changedShare(before, standing);
  const moved = changedShare(standing, walked);
  assert.ok(moved > 0.2 && moved > 4 * still,
            `a drag changes the view (${moved.toFixed(3)}) far more than standing (${still.toFixed(3)})`);
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

test("the page's bot wins the first level, and the game keeps what it wrote across a reload", async () => {
  const game = await GamePage.open(chromium.browser, `${site.url}?level=0&bot=1&trace=1`);
  const finished = await game.waitForEvent((e) => e.event === 'game_finished', 'game_finished', 240000);
  await game.screenshot(join(shots, 'bot-won.png'));
  assert.equal(finished.complete, true, 'the bot won the level');
  // The user-data folder reaches the browser's storage within a second of a write.
  await sleep(2500);
  const files = await game.storedFiles();
  assert.ok(files.some((f) => f.endsWith('/analytics.jsonl')), `analytics kept: ${files.join(', ')}`);

  // The saved progress picks the level when the address names none.
  assert.ok(files.some((f) => f.endsWith('/progress.json')), `progress kept: ${files.join(', ')}`);
  const mark = game.trace.length;
  await game.page.goto(`${site.url}?trace=1`);
  await game.page.waitForFunction(() => window.stackfortStarted !== undefined, { timeout: 60000 });
  const loaded = await game.waitForEvent((e) => e.type === 'scene_loaded' && game.trace.indexOf(e) >= mark,
                                         'a level after the reload');
  await sleep(1000);
  await game.screenshot(join(shots, 'after-reload.png'));
  assert.equal(loaded.buildIndex, 1, 'the reload continues at the second level');
  assert.deepEqual(game.errors, []);
  await game.page.close();
});

test('the game stands still while its tab is hidden and goes on where it was when shown', async () => {
  const game = await GamePage.open(chromium.browser, `${site.url}?level=0&trace=1`);
  await game.waitForEvent(isSceneLoad(0), 'load of the first level');
  // How many frames the page ran and how many seconds they handed the game.
  const progress = () => game.page.evaluate(() => ({ ...Module.frameLoop }));
  await sleep(1000);
  assert.ok((await progress()).frames > 0, 'frames run while the tab is shown');

  // Another tab in front hides this one, as switching apps on a phone does.
  const other = await chromium.browser.newPage();
  await other.bringToFront();
  await game.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
  const hidden = await progress();
  await sleep(2000);
  assert.deepEqual(await progress(), hidden, 'no frame and no game time while hidden');

  await game.page.bringToFront();
  const shownAt = performance.now();
  await sleep(1000);
  const shown = await progress();
  const sinceShown = (performance.now() - shownAt) / 1000;
  assert.ok(shown.frames > hidden.frames, 'frames run again once shown');
  // The two seconds away are not played as one long frame on return.
  const played = shown.seconds - hidden.seconds;
  assert.ok(played > 0 && played <= sinceShown + 0.1,
            `${played.toFixed(2)} s played in the ${sinceShown.toFixed(2)} s since the tab came back`);
  assert.deepEqual(game.errors, []);
  await other.close();
  await game.page.close();
});

test('after a first visit the game loads and plays with the site unreachable', async () => {
  // A site and a browser profile of its own: stopping the server must not take the other tests'
  // site down, and nothing kept by earlier visits may stand in for the first one.
  const own = await serveSite(siteDir);
  const context = await chromium.browser.createBrowserContext();
  try {
    const game = await GamePage.open(context, `${own.url}?level=0&trace=1`);
    await game.waitForEvent(isSceneLoad(0), 'load of the first level online');
    // The service worker has kept the site once it is active and in charge of the page.
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });

    own.close();
    await assert.rejects(fetch(own.url), 'the site is really gone');
    const mark = game.trace.length;
    await game.page.reload();
    await game.page.waitForFunction(() => window.stackfortStarted !== undefined, { timeout: 60000 });
    await game.waitForEvent((e) => isSceneLoad(0)(e) && game.trace.indexOf(e) >= mark, 'load of the first level offline');
    await sleep(1000);
    const offline = await game.screenshot(join(shots, 'offline.png'));
    assert.ok(colourCount(offline) > 50, 'the canvas shows the level offline');
    const start = orangeCentre(offline);
    assert.ok(start, 'the start button is on screen offline');
    await game.tap(start.x, start.y);
    await game.waitForEvent((e) => e.event === 'game_started' && game.trace.indexOf(e) >= mark, 'game_started offline', 5000);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    own.close();
  }
});

test('the canvas draws at the screen\'s pixel ratio up to twice its CSS size', async (t) => {
  for (const { ratio, drawn } of [{ ratio: 1, drawn: 1 }, { ratio: 3, drawn: 2 }]) {
    await t.test(`at ${ratio} device pixels to the CSS pixel`, async () => {
      const page = await chromium.browser.newPage();
      await page.setViewport({ width: 540, height: 960, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
      await page.goto(`${site.url}?level=0`);
      await page.waitForFunction(() => window.stackfortFirstFrame !== undefined, { timeout: 60000 });
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
      });
      assert.ok(Math.abs(canvas.width - canvas.cssWidth * drawn) <= 1 &&
                Math.abs(canvas.height - canvas.cssHeight * drawn) <= 1,
                `${canvas.width}x${canvas.height} backing for ${canvas.cssWidth}x${canvas.cssHeight} CSS pixels`);
      await page.close();
    });
  }
});

test('a deployment\'s analytics.json has the events posted to its collector with its key, which no page holds', async () => {
  const collector = await startCollector();
  // A key made for this run: found in an upload, it came from the deployment's file, not the build.
  const key = `key-${randomUUID()}`;
  const settings = JSON.stringify({ endpoint: `${collector.url}/events`, key });
  const deployed = await serveSite(siteDir, { extraFiles: { '/analytics.json': settings } });
  try {
    const game = await GamePage.open(chromium.browser, `${deployed.url}?level=0&bot=1&trace=1`);
    await game.waitForEvent((e) => e.event === 'game_started', 'game_started by the bot', 30000);
    const batch = await collector.waitForBatch(
      (b) => b.events?.some((e) => e.event === 'game_started'), 30000);
    assert.equal(batch.path, '/events');
    assert.equal(batch.authorization, `Bearer ${key}`);
    assert.ok(!(await game.page.content()).includes(key), 'the key is not in the page');
    assert.deepEqual(game.errors, []);
    await game.page.close();
  } finally {
    deployed.close();
    collector.close();
  }
});
