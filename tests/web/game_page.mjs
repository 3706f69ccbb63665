// One open game page: its trace (the JSON lines ?trace=1 prints to the console), touches and
// screenshots.
import { decodePng } from './png.mjs';

export class GamePage {
  static async open(browser, url) {
    const page = await browser.newPage();
    const self = new GamePage(page);
    page.on('console', (message) => self.#console(message.text()));
    page.on('pageerror', (error) => self.errors.push(error.message));
    await page.goto(url);
    await page.waitForFunction(() => window.stackfortStarted !== undefined, { timeout: 60000 });
    return self;
  }

  constructor(page) {
    this.page = page;
    this.trace = [];
    this.errors = [];
    this.waiters = [];
  }

  #console(text) {
    if (!text.startsWith('{')) return;
    let event;
    try {
      event = JSON.parse(text);
    } catch {
      return;
    }
    this.trace.push(event);
    this.waiters = this.waiters.filter((w) => !(w.match(event) && (w.resolve(event), true)));
  }

  // The first trace event (already seen or still to come) that `match` accepts.
  waitForEvent(match, what, timeoutMs = 30000) {
    const seen = this.trace.find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${what} within ${timeoutMs} ms; errors: ${this.errors.join('; ')}`)), timeoutMs);
      this.waiters.push({ match, resolve: (e) => { clearTimeout(timer); resolve(e); } });
    });
  }

  async screenshot(path) {
    const png = await this.page.screenshot(path ? { path } : {});
    return decodePng(Buffer.from(png));
  }

  async tap(x, y) {
    await this.page.touchscreen.tap(x, y);
  }

  // A finger put down at `from`, slid to `to` and held there for `holdMs`.
  async drag(from, to, holdMs) {
    const t = this.page.touchscreen;
    await t.touchStart(from.x, from.y);
    for (let i = 1; i <= 10; ++i)
      await t.touchMove(from.x + ((to.x - from.x) * i) / 10, from.y + ((to.y - from.y) * i) / 10);
    await new Promise((r) => setTimeout(r, holdMs));
    await t.touchEnd();
  }

  // The keys of the files kept in the browser's storage for the user-data folder.
  storedFiles() {
    return this.page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/userdata');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) return resolve([]);
        const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result.map(String));
        keys.onerror = () => reject(keys.error);
      };
    }));
  }
}

// Where the start button is: the middle of the game's orange on screen.
export function orangeCentre(picture) {
  let sx = 0, sy = 0, n = 0;
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x) {
      const i = (y * picture.width + x) * 3;
      const [r, g, b] = [picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]];
      if (r > 220 && g > 130 && g < 190 && b < 80) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  return n > 500 ? { x: sx / n, y: sy / n } : null;
}
