// The README's picture of the page (make web-picture): headless Chromium's screenshot of the
// first hand of a game with a fixed seed.
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';

import { serveFolder, startBrowser, untilWaitingForKey } from './browser.mjs';

const kWebBuild = resolve(process.env.WEB_BUILD ?? '../../build-web/site');
const kOut = resolve(process.env.PICTURE ?? '../../docs/web_page.png');
const kReadme = resolve(process.env.README ?? '../../README.md');

// The names on the card pictures of the rows from `first` to before `last`, left to right: each
// picture's name stands on the row below its top frame, between its sides.
function cardsOn(rows, first, last) {
  for (let row = first; row + 1 < last; row++) {
    if (!rows[row].text.includes('\u2554')) continue;
    return rows[row + 1].text.split('\u2551').map((part) => part.trim()).filter((name) => name);
  }
  return [];
}

const spoken = (names) =>
  names.length < 2 ? names.join('') : `${names.slice(0, -1).join(', ')} and ${names.at(-1)}`;

// The picture's alt text, told from the screen it shows, so that it cannot drift from it.
function altText(state) {
  const rows = state.rows;
  const dealerLine = rows.findIndex((row) => row.text.includes('Dealer - hand number'));
  const playerLine = rows.findIndex((row) => row.text.includes(' - Chips'));
  if (dealerLine < 0 || playerLine < 0) throw new Error('the picture shows no hand');
  return `The page in headless Chromium: the first hand of a game, the dealer's ` +
    `${spoken(cardsOn(rows, 0, dealerLine))} and the player's ` +
    `${spoken(cardsOn(rows, playerLine + 1, rows.length))}`;
}

// Puts the alt text into the README's line of the picture.
function writeAltText(alt) {
  const picture = '](docs/web_page.png)';
  const lines = readFileSync(kReadme, 'utf8').split('\n');
  const at = lines.findIndex((line) => line.startsWith('![') && line.endsWith(picture));
  if (at < 0) throw new Error(`${kReadme} has no line for the picture`);
  lines[at] = `![${alt}${picture}`;
  writeFileSync(kReadme, lines.join('\n'));
}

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
  writeAltText(altText(await page.evaluate(() => window.cardvale.state())));
  console.log(`wrote ${kOut} and its alt text in ${kReadme}`);
} finally {
  await browser.close();
  await server.close();
}
