// The game in a real browser: the built site served from 127.0.0.1 to Debian's headless Chromium,
// played by touch as on a phone. STACKFORT_SITE names the site folder; the screenshots go to
// STACKFORT_SHOTS for a person to look at.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser } from './browser.mjs';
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
