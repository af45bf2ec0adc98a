// The README's picture of the page (make web-picture): headless Chromium's screenshot of the
// first hand of a game with a fixed seed.
import { resolve } from 'node:path';

import { serveFolder, startBrowser, untilWaitingForKey } from './browser.mjs';

const kWebBuild = resolve(process.env.WEB_BUILD ?? '../../build-web');
const kOut = resolve(process.env.PICTURE ?? '../../docs/web_page.png');

const server = await serveFolder(kWebBuild);
const browser = await startBrowser();
try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 900, height: 540 });
  await page.addInitScript(() => { window.cardvaleTestSeed = 20031221; });
  await page.goto(server.url);
  const title = await untilWaitingForKey(page);
  for (const line of ['', 'Ann', '100', '10', '1']) {
    for (const c of line) await page.keyboard.press(c);
    await page.keyboard.press('Enter');
  }
  await untilWaitingForKey(page, title.counters.keyWaits, 30000);
  await page.waitForFunction(() => !window.cardvale.state().drawPending);
  await page.screenshot({ path: kOut });
  console.log(`wrote ${kOut}`);
} finally {
  await browser.close();
  await server.close();
}
