// Debian's Chromium, headless, through puppeteer-core (which downloads no browser of its own).
// WebGL2 runs on SwiftShader through ANGLE, the default when there is no GPU. The machine has no
// network beyond its package mirrors, so everything that would call home is switched off.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
  return process.env.STACKFORT_CHROMIUM ?? '/usr/bin/chromium';
}

export async function launchBrowser({ width = 540, height = 960 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'stackfort-chromium-'));
  const args = [
    '--headless',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
  ];
  // Chromium refuses to start as root with its sandbox on; players are never root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    defaultViewport: { width, height },
    userDataDir: profile,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}
