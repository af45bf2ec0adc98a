// The web page's figures (make bench-web): a 9,999-hand automatic game in headless Chromium, the
// first in a fresh page and a second in the same page, against the same game on the native
// headless console, all in this run; the waits on the browser's storage in each; what a visitor
// downloads; and the time from loading the page to the title screen.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

import { pageState, serveFolder, startBrowser, untilWaitingForKey } from './browser.mjs';

const kWebBuild = resolve(process.env.WEB_BUILD ?? '../../build-web/site');
const kScreenJson = resolve(process.env.SCREEN_JSON ?? '../../build-bench/tools/cardvale_screen_json');
const kTemplate = resolve(process.env.SCORE_TEMPLATE ?? '../../data/CARDVALE.HST');
// The native benchmark's game: seed 9, £1,000 of chips, £5 a hand, stand at 13 against a
// dealer's 2 to 6 and at 17 otherwise, 9,999 hands.
const kSeed = 9;
const kHands = 9999;
// Runs of each game; BENCH_RUNS sets another number.
const kRuns = Number(process.env.BENCH_RUNS ?? 5);
const kAnswers = ['', 'Ann', '1000', '5', '2', 'n', String(kHands), '100000',
  ...[2, 3, 4, 5, 6, 7, 8, 9, 10, 11].map((v) => (v <= 6 ? '13' : '17')), 'bench'];

function nativeSeconds() {
  const folder = mkdtempSync(join(tmpdir(), 'cardvale-bench-web-'));
  try {
    copyFileSync(kTemplate, join(folder, 'CARDVALE.HST'));
    const keys = kAnswers.flatMap((line) => [...[...line].map((c) => String(c.charCodeAt(0))), '13']);
    const start = process.hrtime.bigint();
    const out = execFileSync(kScreenJson, [String(kSeed), '2003-12-21', ...keys], { cwd: folder });
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const summary = JSON.parse(out.toString()).rows[5].text;
    if (!summary.includes(String(kHands))) {
      throw new Error(`the native game did not play ${kHands} hands: ${summary}`);
    }
    return seconds;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A person's pause before the last key of a game, as long as a player takes to read a question.
const kPersonsPauseMs = 2500;

// Answers the opening questions and waits for the game's summary: its time on the page's clock
// from the last answer's key to the summary's wait for a key, and its waits on the storage.
// With pauseMs, the last key comes that long after the one before, as a person's does.
async function oneGame(page, state, pauseMs = 0) {
  for (const [i, line] of kAnswers.entries()) {
    for (const c of line) await page.keyboard.press(c);
    if (i === kAnswers.length - 1 && pauseMs) await page.waitForTimeout(pauseMs);
    await page.keyboard.press('Enter');
  }
  const summary = await untilWaitingForKey(page, state.counters.keyWaits, 120000);
  if (!summary.rows[5].text.includes(`${kHands}`)) {
    throw new Error(`the browser's game did not play ${kHands} hands: ${summary.rows[5].text}`);
  }
  return {
    state: summary,
    seconds: (summary.counters.lastKeyWaitAt - summary.counters.lastKeyAt) / 1000,
    storageSeconds:
      (summary.counters.storageWaitMs - summary.counters.storageWaitMsAtLastKey) / 1000,
    counters: summary.counters,
  };
}

// From a game's summary, through its score table and credits, to the next game's title.
async function toNextGame(page, state) {
  for (let screen = 0; screen < 3; screen++) {
    await page.keyboard.press('Enter');
    state = await untilWaitingForKey(page, state.counters.keyWaits);
  }
  return state;
}

// The game in a fresh page, then a second game in the same page, after the first one's score
// table and credits; with pauseMs, the second game's last key comes that long after the others.
async function browserGames(context, url, pauseMs = 0) {
  const page = await context.newPage();
  await page.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
  await page.goto(url);
  const first = await oneGame(page, await untilWaitingForKey(page));
  const second = await oneGame(page, await toNextGame(page, first.state), pauseMs);
  await page.close();
  return { first, second };
}

async function loadToTitle(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  const state = await untilWaitingForKey(page);
  // The page's clock counts from the start of the navigation.
  const milliseconds = state.counters.firstKeyWaitAt;
  await page.close();
  return milliseconds;
}

const row = (measure, value) => console.log(`| ${measure} | ${value} |`);

const server = await serveFolder(kWebBuild);
const browser = await startBrowser();
try {
  const native = [];
  const firsts = [];
  const seconds = [];
  const pauses = [];
  for (let run = 0; run < kRuns; run++) {
    native.push(nativeSeconds());
    const games = await browserGames(browser.context, server.url);
    firsts.push(games.first);
    seconds.push(games.second);
    pauses.push((await browserGames(browser.context, server.url, kPersonsPauseMs)).second);
  }
  const bestNative = Math.min(...native);
  const best = (games) => games.reduce((a, b) => (a.seconds <= b.seconds ? a : b));
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  const titles = [];
  for (let run = 0; run < 5; run++) titles.push(await loadToTitle(browser.context, server.url));
  titles.sort((a, b) => a - b);

  // Everything the served folder holds is what a visitor may download.
  const files = readdirSync(kWebBuild).sort();
  const sizes = files.map((name) => {
    const bytes = readFileSync(join(kWebBuild, name));
    return { name, bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  const total = sizes.reduce((sum, file) => sum + file.bytes, 0);
  const totalGzip = sizes.reduce((sum, file) => sum + file.gzip, 0);
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

  console.log(`Best of ${kRuns} runs each; times in the browser from the last answer to the summary.`);
  console.log('');
  console.log('| Measure | Figure |');
  console.log('|---|---|');
  row(`Automatic game of ${kHands} hands, native headless (whole process), seconds`, bestNative.toFixed(3));
  row('Automatic game, native headless, hands/s', (kHands / bestNative).toFixed(0));
  // Each run times the native game and the browser's games one after the other, so a run's own
  // ratio is the least touched by other work on the machine.
  const kinds = [['first game in a page', firsts], ['second game in the same page', seconds],
    [`second game in the same page, ${kPersonsPauseMs / 1000} s before its last key`, pauses]];
  for (const [which, games] of kinds) {
    const bestWeb = best(games);
    row(`Automatic game, browser, ${which}, seconds`, bestWeb.seconds.toFixed(3));
    row(`Automatic game, browser, ${which}, hands/s`, (kHands / bestWeb.seconds).toFixed(0));
    row(`Browser against native headless, ${which}, best against best`,
      `${(bestWeb.seconds / bestNative).toFixed(2)} x`);
    const ratios = games.map((game, i) => game.seconds / native[i]).sort((a, b) => a - b);
    row(`Browser against native headless, ${which}, median of the ${kRuns} runs' own ratios`,
      `${median(ratios).toFixed(2)} x (least ${ratios[0].toFixed(2)}, most ${ratios[kRuns - 1].toFixed(2)})`);
    const waits = games.map((game) => game.storageSeconds * 1000);
    row(`Of it suspended on the browser's storage (its lock, its writes), ${which}, ms, median`,
      `${median(waits).toFixed(1)} (least ${Math.min(...waits).toFixed(1)}, most ${Math.max(...waits).toFixed(1)})`);
  }
  const counters = best(firsts).counters;
  row('Whole visit to the first summary, frames shown / drawn / yields to the browser',
    `${counters.framesShown} / ${counters.framesDrawn} / ${counters.yields}`);
  for (const file of sizes) row(`Download: ${file.name}`, `${kb(file.bytes)} (gzip ${kb(file.gzip)})`);
  row('Download in all', `${kb(total)} (gzip ${kb(totalGzip)}); at most 1024 KB: ${total <= 1024 * 1024 ? 'yes' : 'NO'}`);
  row('Load to the title screen waiting for Enter, median of 5', `${titles[2].toFixed(0)} ms (fastest ${titles[0].toFixed(0)}, slowest ${titles[4].toFixed(0)})`);
} finally {
  await browser.close();
  await server.close();
}
