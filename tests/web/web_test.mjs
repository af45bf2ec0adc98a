// The game in headless Chromium (make test-web): its screens cell for cell against the headless
// console, keys, a whole automatic game, the score file in the browser's storage, and an idle page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import {
  appendFileSync, copyFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync,
  utimesSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { pageState, serveFolder, startBrowser, untilWaitingForKey } from './browser.mjs';

const kWebBuild = resolve(process.env.WEB_BUILD ?? '../../build-web/site');
const kScreenJson = resolve(process.env.SCREEN_JSON ?? '../../build/tools/cardvale_screen_json');
const kTemplate = resolve(process.env.SCORE_TEMPLATE ?? '../../data/CARDVALE.HST');
const kSeed = 20031221;
const kVga = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
  '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55',
  '#ffffff'];

// A script of keys: strings are typed a character at a time, { key } names one key.
const kExtended = { ArrowUp: 72, ArrowLeft: 75, Home: 71, End: 79, F1: 59, F10: 68 };
const kControl = { Enter: 13, Backspace: 8, Escape: 27 };
const kCp437 = { '£': 156, 'é': 130 };
const enter = { key: 'Enter' };
const kWait = { wait: true };
const line = (text) => [text, enter];

// The script as the headless console's keys: character codes, 0:SCAN for extended keys, and
// "wait" where the page's script waited for the game to wait.
function headlessKeys(script) {
  const keys = [];
  for (const item of script) {
    if (item === kWait) {
      keys.push('wait');
    } else if (typeof item === 'string') {
      for (const c of item) keys.push(String(kCp437[c] ?? c.codePointAt(0)));
    } else if (item.key in kControl) {
      keys.push(String(kControl[item.key]));
    } else {
      keys.push(`0:${kExtended[item.key]}`);
    }
  }
  return keys;
}

async function typeScript(page, script) {
  for (const item of script) {
    if (item === kWait) {
      await untilWaitingForKey(page, 0, 60000);
    } else if (typeof item === 'string') {
      for (const c of item) {
        if (c.codePointAt(0) < 0x80) {
          await page.keyboard.press(c);
          continue;
        }
        // Keys of other layouts, such as the pound sign of a British keyboard.
        const session = await page.context().newCDPSession(page);
        await session.send('Input.dispatchKeyEvent', { type: 'keyDown', key: c, text: c });
        await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
        await session.detach();
      }
    } else {
      await page.keyboard.press(item.key);
    }
  }
}

function today() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// The headless console's frame at the wait after the script, played in a folder of its own that
// starts with the shipped score file, as a first visit to the page does.
function headlessFrame(script) {
  const folder = mkdtempSync(join(tmpdir(), 'cardvale-headless-'));
  try {
    copyFileSync(kTemplate, join(folder, 'CARDVALE.HST'));
    const out = execFileSync(kScreenJson, [String(kSeed), today(), ...headlessKeys(script)],
      { cwd: folder });
    return JSON.parse(out.toString());
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Whole rows, characters and colours, then the cursor and the border.
function assertSameScreen(page, headless, what) {
  const texts = (frame) => frame.rows.map((row) => row.text).join('\n');
  assert.equal(texts(page), texts(headless), `${what}: text`);
  for (let row = 0; row < 25; row++) {
    assert.deepEqual(page.rows[row], headless.rows[row], `${what}: row ${row + 1}`);
  }
  assert.deepEqual(page.cursor, headless.cursor, `${what}: cursor`);
  assert.equal(page.border, headless.border, `${what}: border`);
}

// Plays the script on the page and waits for the game to wait for the next key.
async function play(page, script) {
  const before = (await pageState(page)).counters.keyWaits;
  await typeScript(page, script);
  return untilWaitingForKey(page, before, 60000);
}

// The bytes of a file in the page's file system and in its IndexedDB store.
function storedFile(page, name) {
  return page.evaluate(async (path) => {
    const inMemory = FS.analyzePath(path).exists ? Array.from(FS.readFile(path)) : null;
    const db = await new Promise((done, fail) => {
      const request = indexedDB.open('/cardvale');
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
    const entry = await new Promise((done, fail) => {
      const request = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(path);
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
    db.close();
    return { inMemory, stored: entry && entry.contents ? Array.from(entry.contents) : null };
  }, `/cardvale/${name}`);
}

// Two releases of the page as a plain static host keeps them: the built page, its files three
// hours old, served from root/site; and in root/next, two hours old, the next release: the
// version in its worker's cache name and in the page's script moved on, and its game marked by
// a custom section of the WebAssembly, which the page's init script below reads back.
const kHour = 3600 * 1000;
const kNextRelease = 'next';
function twoReleases() {
  const root = mkdtempSync(join(tmpdir(), 'cardvale-releases-'));
  const version = readFileSync(join(kWebBuild, 'sw.js'), 'utf8').match(/'(cardvale-[\d.]+)'/)[1];
  const release = (name, age, change) => {
    const folder = join(root, name);
    cpSync(kWebBuild, folder, { recursive: true });
    change(folder);
    const time = new Date(Date.now() - age);
    for (const file of readdirSync(folder)) utimesSync(join(folder, file), time, time);
  };
  release('site', 3 * kHour, () => {});
  release('next', 2 * kHour, (folder) => {
    for (const file of ['sw.js', 'cardvale.js']) {
      const path = join(folder, file);
      writeFileSync(path, readFileSync(path, 'utf8').replaceAll(version, `${version}.1`));
    }
    const name = Buffer.from('cardvale-release');
    const payload = Buffer.from(kNextRelease);
    appendFileSync(join(folder, 'cardvale.wasm'), Buffer.concat([
      Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]));
  });
  return {
    served: join(root, 'site'),
    nextVersion: `${version}.1`,
    // The host's folder replaced with the next release, as an upload does.
    replace: () => {
      rmSync(join(root, 'site'), { recursive: true });
      renameSync(join(root, 'next'), join(root, 'site'));
    },
    digest: (file) => createHash('sha256').update(readFileSync(join(root, 'site', file)))
      .digest('hex'),
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}

// Records in window.cardvaleRunning which release's WebAssembly the page runs.
function markRunningRelease() {
  const mark = (result) => {
    const sections = WebAssembly.Module.customSections(result.module, 'cardvale-release');
    window.cardvaleRunning = sections.length ? new TextDecoder().decode(sections[0]) : 'first';
    return result;
  };
  const streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = (...args) => streaming(...args).then(mark);
  const whole = WebAssembly.instantiate;
  WebAssembly.instantiate = (...args) => whole(...args).then((r) => (r.module ? mark(r) : r));
}

// A page's init script: the test seed, and a browser that offers no storage at all.
function withoutStorage(seed) {
  window.cardvaleTestSeed = seed;
  Object.defineProperty(window, 'indexedDB', {
    get() { throw new DOMException('storage is turned off', 'SecurityError'); },
  });
}

const kOpening = [enter, ...line('Ann'), ...line('100'), ...line('10')];
const kAutomatic = [enter, ...line('Ann'), ...line('100'), ...line('5'), ...line('2'), ...line('n'),
  ...line('40'), ...line('100000'), ...Array(10).fill(line('17')).flat(), ...line('bold')];

describe('the game in a web page', () => {
  let server;
  let browser;
  let page;

  before(async () => {
    server = await serveFolder(kWebBuild);
    browser = await startBrowser();
  });
  after(async () => {
    await browser.close();
    await server.close();
  });

  async function openPage() {
    page = await browser.context.newPage();
    await page.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
    page.on('pageerror', (error) => { throw error; });
    await page.goto(server.url);
    return untilWaitingForKey(page);
  }

  test('the title screen is the headless console\'s, cell for cell, and is drawn', async () => {
    const state = await openPage();
    assertSameScreen(state, headlessFrame([]), 'title screen');
    await page.waitForFunction(() => !window.cardvale.state().drawPending);
    // The canvas shows the grid: a blank grey cell of row 10, and the border around the grid.
    const pixel = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const context = canvas.getContext('2d');
      const cell = context.getImageData(Math.round(canvas.width * 0.75),
        Math.round(canvas.height * 9.5 / 25), 1, 1).data;
      return { cell: Array.from(cell.slice(0, 3)), body: getComputedStyle(document.body).backgroundColor };
    });
    assert.deepEqual(pixel.cell, [0xaa, 0xaa, 0xaa]);
    // The cursor stands after the prompt, an underline in its cell's colour (black) on grey.
    const cursorPixels = await page.evaluate(({ row, column }) => {
      const canvas = document.getElementById('screen');
      const context = canvas.getContext('2d');
      const x = Math.round(canvas.width * (column - 0.5) / 80);
      const at = (fraction) => Array.from(context.getImageData(x,
        Math.round(canvas.height * (row - 1 + fraction) / 25), 1, 1).data.slice(0, 3));
      return { underline: at(14 / 16), above: at(4 / 16) };
    }, state.cursor);
    assert.deepEqual(cursorPixels, { underline: [0, 0, 0], above: [0xaa, 0xaa, 0xaa] });
    assert.equal(pixel.body, 'rgb(170, 170, 170)');
    assert.equal(kVga[state.border], '#aaaaaa');

    // The page has the keyboard on load, and again after a click anywhere.
    const focused = () => page.evaluate(() => document.activeElement.id);
    assert.equal(await focused(), 'typing');
    await page.evaluate(() => document.activeElement.blur());
    assert.notEqual(await focused(), 'typing');
    await page.mouse.click(5, 5);
    assert.equal(await focused(), 'typing');
    // Tab takes the focus out of the game; keys the game does not use keep their meaning.
    await page.keyboard.press('Tab');
    assert.notEqual(await focused(), 'typing');
    await page.mouse.click(5, 5);
    const kept = await page.evaluate(() => ['F5', 'F11', 'F12', 'Tab'].map((key) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
      document.getElementById('typing').dispatchEvent(event);
      return event.defaultPrevented;
    }));
    assert.deepEqual(kept, [false, false, false, false]);

    // The grid fits the window and keeps its proportions, wide or tall.
    for (const [width, height] of [[1000, 600], [480, 800], [1600, 400]]) {
      await page.setViewportSize({ width, height });
      // The page refits at its resize event, which may come after the viewport has changed:
      // wait for the width that this window's fit gives, not for one the old size also meets.
      const fitted = Math.floor(720 * Math.min(width / 720, height / 400) * 0.96);
      await page.waitForFunction((w) => Math.abs(
        document.getElementById('screen').getBoundingClientRect().width - w) <= 1, fitted,
      { timeout: 5000 }).catch(() => {});
      assert.ok(Math.abs((await page.locator('#screen').boundingBox()).width - fitted) <= 1,
        `${width}x${height}: refitted`);
      const box = await page.locator('#screen').boundingBox();
      assert.ok(box.width <= width && box.height <= height, `${width}x${height}`);
      assert.ok(box.width >= 0.9 * width || box.height >= 0.9 * height, `${width}x${height}`);
      assert.ok(Math.abs(box.width / box.height - 720 / 400) < 0.01, `${width}x${height}`);
    }
  });

  test('keys typed ahead, edited lines, extended keys and a hand played with keys', async () => {
    // Typed in one go while the title screen waits: kept in order.
    const naming = [enter, 'Bob', { key: 'Backspace' }, { key: 'Escape' }, 'Ann£é', { key: 'Home' },
      { key: 'End' }, { key: 'F1' }, { key: 'ArrowUp' }];
    let state = await play(page, naming);
    assertSameScreen(state, headlessFrame(naming), 'name being typed');
    assert.equal(state.cursor.visible, true);
    assert.match(state.rows[state.cursor.row - 1].text, /Enter your name:Ann£é/);

    const opening = [...naming, kWait, { key: 'ArrowLeft' }, enter, ...line('100'), ...line('10'),
      ...line('1')];
    state = await play(page, opening.slice(naming.length + 1));
    assertSameScreen(state, headlessFrame(opening), 'the first hand');
    assert.match(state.rows[8].text, /Press C for a card, D to double down or SPACE to stick/);
    // The cards' double frames: in every corner the outer line and the inner one are each one
    // unbroken stroke, two shapes in all.
    await page.waitForFunction(() => !window.cardvale.state().drawPending);
    const corners = [];
    state.rows.forEach((row, r) => [...row.text].forEach((c, column) => {
      if ('╔╗╚╝'.includes(c)) corners.push({ c, row: r, column });
    }));
    assert.ok(corners.some((corner) => corner.c === '╝'), 'a card is on the table');
    for (const corner of corners) {
      const shapes = await page.evaluate(({ row, column }) => {
        const canvas = document.getElementById('screen');
        // The page's cells: 9 by 16 pixels at the canvas's scale.
        const scale = canvas.width / 720;
        const x0 = Math.round(column * 9 * scale), x1 = Math.round((column + 1) * 9 * scale);
        const y0 = Math.round(row * 16 * scale), y1 = Math.round((row + 1) * 16 * scale);
        const w = x1 - x0, h = y1 - y0;
        const data = canvas.getContext('2d').getImageData(x0, y0, w, h).data;
        const colour = (i) => data[4 * i] * 65536 + data[4 * i + 1] * 256 + data[4 * i + 2];
        const counts = new Map();
        for (let i = 0; i < w * h; ++i) counts.set(colour(i), (counts.get(colour(i)) ?? 0) + 1);
        const background = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0];
        const seen = new Uint8Array(w * h);
        let found = 0;
        for (let i = 0; i < w * h; ++i) {
          if (seen[i] || colour(i) === background) continue;
          ++found;
          const stack = [i];
          seen[i] = 1;
          while (stack.length) {
            const at = stack.pop(), px = at % w, py = Math.floor(at / w);
            for (const [nx, ny] of [[px - 1, py], [px + 1, py], [px, py - 1], [px, py + 1]]) {
              const next = ny * w + nx;
              if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[next]) continue;
              if (colour(next) === background) continue;
              seen[next] = 1;
              stack.push(next);
            }
          }
        }
        return found;
      }, corner);
      assert.equal(shapes, 2, `${corner.c} at row ${corner.row + 1}, column ${corner.column + 1}`);
    }

    // Stick, and at once ask for another hand: the x comes while the dealer's cards are paced,
    // and waits for the game like any key typed ahead.
    const sleepsBefore = state.counters.sleeps;
    const twoHands = [...opening, kWait, ' ', 'x'];
    state = await play(page, [' ', 'x']);
    assert.ok(state.counters.sleeps > sleepsBefore, 'the dealer\'s cards were paced');
    assertSameScreen(state, headlessFrame(twoHands), 'the second hand');
    assert.match(state.rows[6].text, /hand number 2/);

    const hand = [...twoHands, kWait, ' '];
    state = await play(page, [' ']);
    assertSameScreen(state, headlessFrame(hand), 'after the second hand');
    await page.close();
  });

  test('the grid shows a ring while it has the keyboard, and none when Tab has taken it away',
    async () => {
      await openPage();
      await page.waitForFunction(() => !window.cardvale.state().drawPending);
      // The pixels just outside the grid's left edge, at its middle, as the page is shown.
      const outside = async () => {
        const box = await page.locator('#screen').boundingBox();
        const shot = (await page.screenshot()).toString('base64');
        return page.evaluate(async ({ png, x, y }) => {
          const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
          const canvas = new OffscreenCanvas(picture.width, picture.height);
          const context = canvas.getContext('2d');
          context.drawImage(picture, 0, 0);
          return [1, 3, 8].map((d) => Array.from(context.getImageData(x - d, y, 1, 1).data.slice(0, 3)));
        }, { png: shot, x: Math.floor(box.x), y: Math.floor(box.y + box.height / 2) });
      };
      const focused = () => page.evaluate(() => document.activeElement.id);
      const grey = [0xaa, 0xaa, 0xaa];
      assert.equal(await focused(), 'typing');
      // Dark next to the grid, light beyond, then the table's colour.
      assert.deepEqual(await outside(), [[0, 0, 0], [255, 255, 255], grey]);
      await page.keyboard.press('Tab');
      assert.notEqual(await focused(), 'typing');
      assert.deepEqual(await outside(), [grey, grey, grey]);
      await page.keyboard.press('Shift+Tab');
      assert.equal(await focused(), 'typing');
      assert.deepEqual(await outside(), [[0, 0, 0], [255, 255, 255], grey]);
      await page.close();
    });

  // Every line the live region has been given, in order.
  const heard = (visit) => visit.evaluate(() => [...document.getElementById('said').children]
    .flatMap((lines) => lines.textContent.split('\n')));

  test('the live region says the game\'s own lines: its questions, what they take, refusals',
    async () => {
      await openPage();
      assert.ok((await heard(page)).includes('Press Enter to continue [press Enter]'));
      await play(page, [enter]);
      const name = 'Enter your name: [a name that is not blank: type it and press Enter]';
      assert.equal((await heard(page)).at(-1), name);
      // What the player types the screen reader echoes itself: the page says it not again.
      await play(page, ['Ann']);
      assert.equal((await heard(page)).at(-1), name);
      await play(page, [enter, ...line('100'), ...line('7')]);
      const said = await heard(page);
      const stake = 'How much do you want to stake on each hand (£5-£25) £ ' +
        '[a multiple of £5 from £5 to £25: type a number and press Enter]';
      assert.deepEqual(said.slice(-3),
        [stake, 'Refused: the answer must be a multiple of £5 from £5 to £25.', stake]);
      assert.equal(said.filter((text) => text.startsWith('Refused:')).length, 1);
      await page.close();
    });

  test('a whole game is heard from the live region alone, every result with keys typed ahead',
    async () => {
      // An origin of its own, whose score file the other tests do not read.
      const own = await serveFolder(kWebBuild);
      const visit = await browser.context.newPage();
      await visit.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
      await visit.goto(own.url);
      page = visit;
      let state = await untilWaitingForKey(visit);
      for (const answer of [[enter], line('Ann'), line('100'), line('10'), line('1')]) {
        state = await play(visit, answer);
      }
      // Each hand stood on, and the next one asked for during the dealer's pauses: the game never
      // waits between hands, so the screen between them is never still.
      const kHands = 3;
      for (let hand = 1; hand <= kHands; hand++) {
        const before = state.counters.keyWaits;
        state = await play(visit, [' ', 'x']);
        assert.equal(state.counters.keyWaits, before + 1, `hand ${hand}: the game waited between hands`);
      }
      state = await play(visit, [' ', 'q']);
      await play(visit, [enter]);
      await play(visit, [enter]);
      const said = await heard(visit);
      const all = said.join('\n');
      // Each hand from its deal to the chips after it, its result in the screen's own words.
      const hands = all.split(/^Hand \d+\.$/m).slice(1);
      assert.equal(hands.length, kHands + 1, all);
      for (const [i, hand] of hands.entries()) {
        assert.match(hand, /^The dealer gets the \w+ of (hearts|diamonds|clubs|spades)\.$/m, `hand ${i + 1}`);
        assert.match(hand, /^You hold \w+ of \w+ and \w+ of \w+: \d+\.$/m, `hand ${i + 1}`);
        assert.match(hand, /^(You win!!!|You lose\.|You lose - you're bust!|Hand tied\.|B L A C K J A C K !!! - You win!)$/m,
          `hand ${i + 1}: ${hand}`);
        assert.match(hand, /^Chips £[\d,.]+, stake £\d+\.$/m, `hand ${i + 1}`);
        assert.match(hand, /^Press S to change stake, Q to quit or any other key for another hand\. \[/m,
          `hand ${i + 1}`);
      }
      assert.match(all, /^End of the game - cash in your chips!$/m);
      assert.match(all, /^High Scores - most profitable sessions/m);
      assert.doesNotMatch(all, /[\u2500-\u259f]/);
      await visit.close();
      await own.close();
    });

  test('characters typed with AltGr reach the game; Ctrl and Alt shortcuts stay the browser\'s',
    async () => {
      await openPage();
      await play(page, [enter, 'Ann']);
      // As Windows sends AltGr: Ctrl and Alt held, and the character it makes as the key.
      const taken = await page.evaluate(() => [
        { key: '@', code: 'KeyQ', ctrlKey: true, altKey: true },
        { key: 'µ', code: 'KeyM', ctrlKey: true, altKey: true },
        { key: 'q', code: 'KeyQ', ctrlKey: true, altKey: true },
        { key: 'a', code: 'KeyA', ctrlKey: true },
        { key: 'd', code: 'KeyD', altKey: true },
        { key: '2', code: 'Digit2', ctrlKey: true, altKey: true },
        { key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, metaKey: true },
      ].map((init) => {
        const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
        document.getElementById('typing').dispatchEvent(event);
        return event.defaultPrevented;
      }));
      assert.deepEqual(taken, [true, true, false, false, false, false, false]);
      const state = await untilWaitingForKey(page);
      assert.equal(state.rows.find((row) => row.text.includes('Enter your name:')).text.trim(),
        'Enter your name:Ann@µ');
      await page.close();
    });

  test('text that comes as input, pasted or from an input method, is typed', async () => {
    await openPage();
    await play(page, [enter]);
    // An input method's text arrives as input, with no key for each character.
    const session = await page.context().newCDPSession(page);
    await session.send('Input.insertText', { text: 'Zoë' });
    await session.detach();
    await page.waitForFunction(() => window.cardvale.state().rows.some((row) =>
      row.text.includes('Enter your name:Zoë')), undefined, { timeout: 5000 });
    // A paste goes in as the characters typed.
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text', ' Ann');
      document.getElementById('typing').dispatchEvent(new ClipboardEvent('paste',
        { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => window.cardvale.state().rows.some((row) =>
      row.text.includes('Enter your name:Zoë Ann')), undefined, { timeout: 5000 });
    const state = await pageState(page);
    assert.ok(state.rows.some((row) => row.text.includes('Zoë Ann')));
    await page.close();
  });

  test('on a phone with no keyboard a game is played with taps alone', async () => {
    // An origin of its own, whose score file the other tests do not read.
    const own = await serveFolder(kWebBuild);
    const phone = await browser.context.newPage();
    await phone.setViewportSize({ width: 390, height: 844 });
    const session = await phone.context().newCDPSession(phone);
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await phone.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
    await phone.goto(own.url);
    let state = await untilWaitingForKey(phone);
    page = phone;
    // The grid fills the width, the keys stand below it.
    const canvas = await phone.locator('#screen').boundingBox();
    const keys = await phone.locator('#touch-keys').boundingBox();
    assert.ok(canvas.width >= 0.95 * 390, `the grid is ${canvas.width} wide`);
    assert.ok(keys.y >= canvas.y + canvas.height - 1);
    const tap = async (...labels) => {
      for (const label of labels) {
        const before = (await pageState(phone)).counters.keyWaits;
        await phone.locator(`#touch-keys button[aria-label="${label}"]`).dispatchEvent('pointerdown');
        state = await untilWaitingForKey(phone, before);
      }
    };
    await tap('Enter');
    // A name through the phone's own keyboard: the Type key focuses a real input.
    await phone.locator('#touch-keys button[aria-label="Type"]').dispatchEvent('pointerdown');
    assert.equal(await phone.evaluate(() => document.activeElement.id), 'typing');
    await session.send('Input.insertText', { text: 'Ann' });
    await phone.waitForFunction(() => window.cardvale.state().rows.some((row) =>
      row.text.includes('Enter your name:Ann')), undefined, { timeout: 5000 });
    await tap('Enter', '1', '0', '0', 'Enter', '1', '0', 'Enter', '1', 'Enter');
    assert.match(state.rows[8].text, /Press C for a card, D to double down or SPACE to stick/);
    await tap('Space');
    // A held finger is one key: the long press of Q quits once.
    await tap('Q');
    assert.ok(state.rows.some((row) => /cash in your chips/.test(row.text)));
    await tap('Enter');
    assert.ok(state.rows.some((row) => /High Scores/i.test(row.text)),
      state.rows.map((row) => row.text).join('\n'));
    await session.detach();
    await phone.close();
    await own.close();
  });

  test('on a phone the keys and their borders stand out 3:1 on the table', async () => {
    const phone = await browser.context.newPage();
    await phone.setViewportSize({ width: 390, height: 844 });
    const session = await phone.context().newCDPSession(phone);
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await phone.addInitScript(withoutStorage, kSeed);
    await phone.goto(server.url);
    let state = await untilWaitingForKey(phone);
    page = phone;
    const luminance = (css) => css.match(/[\d.]+/g).slice(0, 3).map((value, i) => {
      const c = Number(value) / 255;
      return (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4) * [0.2126, 0.7152, 0.0722][i];
    }).reduce((a, b) => a + b);
    const ratio = (a, b) => (Math.max(luminance(a), luminance(b)) + 0.05) /
      (Math.min(luminance(a), luminance(b)) + 0.05);
    // Every key's face and border against the table as the page renders them, once drawn.
    const standOut = async (what) => {
      await phone.waitForFunction(() => !window.cardvale.state().drawPending);
      await phone.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
      const styles = await phone.evaluate(() => ({
        table: getComputedStyle(document.body).backgroundColor,
        keys: [...document.querySelectorAll('#touch-keys button')].map((button) => {
          const style = getComputedStyle(button);
          return { label: button.textContent, face: style.backgroundColor, border: style.borderTopColor };
        }),
      }));
      assert.ok(styles.keys.length > 0, `${what}: no keys`);
      for (const key of styles.keys) {
        for (const part of ['face', 'border']) {
          const r = ratio(key[part], styles.table);
          assert.ok(r >= 3, `${what}: ${key.label}'s ${part} ${key[part]} on ${styles.table} is ${r.toFixed(2)}:1`);
        }
      }
      return styles.table;
    };
    // The title's table, then the cards' table.
    assert.equal(await standOut('the title'), 'rgb(170, 170, 170)');
    const tap = async (...labels) => {
      for (const label of labels) {
        const before = (await pageState(phone)).counters.keyWaits;
        await phone.locator(`#touch-keys button[aria-label="${label}"]`).dispatchEvent('pointerdown');
        state = await untilWaitingForKey(phone, before);
      }
    };
    await tap('Enter');
    await phone.locator('#touch-keys button[aria-label="Type"]').dispatchEvent('pointerdown');
    await session.send('Input.insertText', { text: 'Ann' });
    await tap('Enter', '1', '0', '0', 'Enter', '1', '0', 'Enter', '1', 'Enter');
    assert.match(state.rows[8].text, /Press C for a card/);
    assert.equal(await standOut('the hand'), 'rgb(0, 170, 0)');
    // Each of the palette's eight table colours, blue among them.
    for (const colour of kVga.slice(0, 8)) {
      await phone.evaluate((table) => {
        document.body.style.background = table;
        window.dispatchEvent(new Event('resize'));
      }, colour);
      await standOut(`the table in ${colour}`);
    }
    await session.detach();
    await phone.close();
  });

  test('on a phone the keys follow the question, and no notice covers the grid', async () => {
    const phone = await browser.context.newPage();
    await phone.setViewportSize({ width: 390, height: 844 });
    const session = await phone.context().newCDPSession(phone);
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    // No storage, so that the page shows its notice for the whole visit.
    await phone.addInitScript(withoutStorage, kSeed);
    await phone.goto(server.url);
    let state = await untilWaitingForKey(phone);
    page = phone;
    // The notice above the grid, the keys below it, all within the window.
    const layoutHolds = async (what) => {
      const size = phone.viewportSize();
      const notice = await phone.locator('#notice').boundingBox();
      const grid = await phone.locator('#screen').boundingBox();
      const keys = await phone.locator('#touch-keys').boundingBox();
      assert.ok(notice && notice.height > 0, `${what}: the notice is shown`);
      assert.ok(grid.y >= notice.y + notice.height - 0.5, `${what}: the notice covers the grid`);
      assert.ok(keys.y >= grid.y + grid.height - 0.5, `${what}: the keys cover the grid`);
      assert.ok(keys.y + keys.height <= size.height + 0.5 && grid.x >= 0 &&
        grid.x + grid.width <= size.width + 0.5, `${what}: beyond the window`);
    };
    for (const [width, height] of [[320, 568], [360, 640], [844, 390], [768, 1024], [390, 844]]) {
      await phone.setViewportSize({ width, height });
      await phone.waitForFunction((w) => window.innerWidth === w, width);
      // The page refits at its resize event.
      await phone.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
      await layoutHolds(`${width}x${height}`);
    }
    const kKeysFor = {
      enter: ['Enter'],
      name: ['Type', 'Backspace', 'Enter'],
      number: ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', 'Backspace', 'Enter'],
      turn: ['C', 'D', 'Space'],
      between: ['S', 'Q', 'Another hand'],
      yesNo: ['Y', 'N'],
    };
    const labels = () => phone.locator('#touch-keys button').evaluateAll((buttons) =>
      buttons.map((button) => button.getAttribute('aria-label')));
    const tap = async (...taps) => {
      for (const label of taps) {
        const before = (await pageState(phone)).counters.keyWaits;
        await phone.locator(`#touch-keys button[aria-label="${label}"]`).dispatchEvent('pointerdown');
        state = await untilWaitingForKey(phone, before);
      }
    };
    // The Type key types nothing itself: it brings up the phone's own keyboard.
    const typeName = async (name) => {
      await phone.locator('#touch-keys button[aria-label="Type"]').dispatchEvent('pointerdown');
      await session.send('Input.insertText', { text: name });
      await phone.waitForFunction((typed) => window.cardvale.state().rows.some((row) =>
        row.text.includes(`Enter your name:${typed}`)), name, { timeout: 5000 });
      await tap('Enter');
    };
    // Each question with the keys it shows, and the answer tapped.
    const questions = [
      ['enter', /Press Enter to continue/, () => tap('Enter')],
      ['name', /Enter your name:/, () => typeName('Ann')],
      ['number', /How much money/, () => tap('1', '0', '0', 'Enter')],
      ['number', /How much do you want to stake/, () => tap('1', '0', 'Enter')],
      ['number', /play each hand \(1\)/, () => tap('1', 'Enter')],
      ['turn', /Press C for a card, D to double down/, () => tap('Space')],
      ['between', /Press S to change stake/, () => tap('Q')],
      ['enter', /End of the game/, () => tap('Enter')],
      ['enter', /High Scores/, () => tap('Enter')],
      ['enter', /Thanks for playing/, () => tap('Enter')],
      ['enter', /Press Enter to continue/, () => tap('Enter')],
      ['name', /Enter your name:/, () => typeName('Bob')],
      ['number', /How much money/, () => tap('1', '0', '0', 'Enter')],
      ['number', /How much do you want to stake/, () => tap('1', '0', 'Enter')],
      ['number', /play each hand \(1\)/, () => tap('2', 'Enter')],
      ['yesNo', /Yes \(Y\) or No \(N\)/, () => tap('N')],
      ['number', /how many hands do you want to play at most/, () => {}],
    ];
    for (const [keys, screen, answer] of questions) {
      const shown = state.rows.map((row) => row.text).join('\n');
      assert.match(shown, screen);
      assert.deepEqual(await labels(), kKeysFor[keys], `the keys at ${screen}`);
      await layoutHolds(String(screen));
      await answer();
    }
    await session.detach();
    await phone.close();
  });

  test('a whole automatic game to its summary and the score table, kept over a reload', async () => {
    await openPage();
    // The first visit stores the shipped score file.
    const template = (await storedFile(page, 'CARDVALE.HST')).stored;
    assert.deepEqual(template, Array.from(readFileSync(kTemplate)));
    // What the game writes to IndexedDB from here on, as the browser's store is asked.
    await page.evaluate(() => {
      window.storedKeys = [];
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        window.storedKeys.push(key);
        return put.call(this, value, key);
      };
      // The most lines that the live region is given at once.
      window.mostLinesAtOnce = 0;
      new MutationObserver((changes) => {
        for (const change of changes) {
          for (const block of change.addedNodes) {
            window.mostLinesAtOnce = Math.max(window.mostLinesAtOnce,
              block.textContent.split('\n').length);
          }
        }
      }).observe(document.getElementById('said'), { childList: true });
    });
    let state = await play(page, kAutomatic);
    assertSameScreen(state, headlessFrame(kAutomatic), 'the summary');
    // Thousands of hands are said between two frames, but the region is given no more than the
    // 200 latest lines it keeps, and the summary is among them.
    const most = await page.evaluate(() => window.mostLinesAtOnce);
    assert.ok(most > 0 && most <= 200, `${most} lines at once`);
    assert.ok((await heard(page)).some((line) => /In this game there were/.test(line)));
    assert.match(state.rows[15].text, /Over the {2}1 {2}games played to date/);

    const toTable = [...kAutomatic, kWait, enter];
    state = await play(page, [enter]);
    assertSameScreen(state, headlessFrame(toTable), 'the high-score table');
    // The save is in IndexedDB before the game goes on.
    const saved = await storedFile(page, 'CARDVALE.HST');
    assert.deepEqual(saved.stored, saved.inMemory);
    assert.notDeepEqual(saved.stored, template);
    const strategy = await storedFile(page, 'BOLD.KST');
    assert.ok(strategy.stored && strategy.stored.length > 0);
    // Each save is one write of the file itself: no draft goes to the storage.
    assert.deepEqual(await page.evaluate(() => window.storedKeys),
      ['/cardvale/BOLD.KST', '/cardvale/CARDVALE.HST']);

    await page.reload();
    await untilWaitingForKey(page);
    const reloaded = await storedFile(page, 'CARDVALE.HST');
    assert.deepEqual(reloaded.inMemory, saved.stored);
    assert.deepEqual((await storedFile(page, 'BOLD.KST')).inMemory, strategy.stored);
    await page.close();
  });

  // A first visit, on an origin of its own, whose storage the browser holds to a quota.
  async function visitWithQuota(quotaSize) {
    const own = await serveFolder(kWebBuild);
    const visit = await browser.context.newPage();
    await visit.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
    const session = await visit.context().newCDPSession(visit);
    const origin = new URL(own.url).origin;
    await session.send('Storage.overrideQuotaForOrigin', { origin, quotaSize });
    await visit.goto(own.url);
    await untilWaitingForKey(visit, 0, 10000);
    page = visit;
    return {
      visit,
      leave: async () => {
        await session.send('Storage.overrideQuotaForOrigin', { origin });
        await session.detach();
        await visit.close();
        await own.close();
      },
    };
  }

  test('a save over the storage\'s quota ends on the error screen at once', async () => {
    // The browser's own refusal, on an origin of its own: a quota of 200 bytes, so that each
    // save's transaction is aborted with QuotaExceededError, the first visit's copy of the
    // template among them.
    const { visit, leave } = await visitWithQuota(200);
    // The strategy's save is the first of the game: the disk-full code, as on the terminal.
    const state = await play(visit, kAutomatic);
    assert.ok(state.rows.some((row) => row.text.includes('ERR  61  --- ERL  3200')),
      state.rows.map((row) => row.text).join('\n'));
    // The error screen is said with what its code means and what to do.
    const said = await heard(visit);
    const error = said.indexOf('*** ERROR ***');
    assert.deepEqual(said.slice(error + 1, error + 3),
      ['Error 61 at step 3200: The disk is full.', 'Make room and play again; the old file is kept whole.']);
    // Neither the storage nor the page's folder holds the strategy that could not be saved.
    const kept = await storedFile(visit, 'BOLD.KST').catch(() => ({ stored: null }));
    assert.equal(kept.stored, null);
    assert.equal(await visit.evaluate(() => FS.analyzePath('/cardvale/BOLD.KST').exists), false);
    await leave();
  });

  test('a full storage on the first visit is told, and each game ends saying its score is not kept',
    async () => {
      // The first visit's copy of the template is refused as well as every save.
      const { visit, leave } = await visitWithQuota(200);
      assert.equal(await visit.locator('#notice').innerText(),
        'Scores and strategies cannot be kept: the browser\'s storage for this page is full or refused.');
      // A hand played from the keyboard, to the game's end: the score file is the template in
      // the page's memory, and its save is refused, as a full disk is. Twice: a refused save
      // leaves the template there for the next game.
      const game = [...kOpening, ...line('1'), kWait, ' ', kWait, 'q'];
      for (let round = 1; round <= 2; ++round) {
        const state = await play(visit, round === 1 ? game : [enter, kWait, ...game]);
        const shown = state.rows.map((row) => row.text).join('\n');
        assert.match(shown, /ERR {2}61 {2}--- ERL {2}5\d{3}/, `game ${round}: ${shown}`);
        assert.doesNotMatch(shown, /copy all files/, `game ${round}`);
      }
      await leave();
    });

  test('without any storage the page says so once and plays on', async () => {
    const visit = await browser.context.newPage();
    await visit.addInitScript(withoutStorage, kSeed);
    await visit.goto(server.url);
    await untilWaitingForKey(visit);
    assert.equal(await visit.locator('#notice').innerText(),
      'Scores and strategies cannot be kept in this browser: they last as long as this page.');
    page = visit;
    const state = await play(visit, kAutomatic);
    assert.match(state.rows[15].text, /Over the {2}1 {2}games played to date/);
    assert.ok(!state.rows.some((row) => row.text.includes('ERR')));
    await visit.close();
  });

  // A tab of the page at its title, which counts in window.lockRequests each time it asks for
  // the tabs' lock.
  async function tabCountingLockRequests() {
    const tab = await browser.context.newPage();
    await tab.addInitScript((seed) => {
      window.cardvaleTestSeed = seed;
      window.lockRequests = 0;
      const request = LockManager.prototype.request;
      LockManager.prototype.request = function (name, ...rest) {
        if (name === 'cardvale-files') window.lockRequests++;
        return request.call(this, name, ...rest);
      };
    }, kSeed);
    await tab.goto(server.url);
    await untilWaitingForKey(tab);
    return tab;
  }

  // The automatic game, its strategy saved under the name given.
  const automaticGame = (name) => kAutomatic.map((item) => (item === 'bold' ? name : item));

  test('two tabs that finish games both count, and keep each other\'s strategies', async () => {
    const tabs = [];
    for (let t = 0; t < 2; ++t) {
      const tab = await browser.context.newPage();
      await tab.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
      await tab.goto(server.url);
      await untilWaitingForKey(tab);
      tabs.push(tab);
    }
    const gamesIn = (bytes) => Number(String.fromCharCode(...bytes).split('\r\n')[0]);
    const before = gamesIn((await storedFile(tabs[0], 'CARDVALE.HST')).stored);
    // Strategy names that no other test stores; both tabs read the files before either saved.
    const games = ['alpha', 'bravo'].map(automaticGame);
    for (let t = 0; t < 2; ++t) {
      const state = await play(tabs[t], games[t]);
      assert.match(state.rows[15].text, new RegExp(`Over the {2}${before + t + 1} {2}games`));
    }
    page = tabs[1];
    const stored = async (name) => (await storedFile(tabs[1], name)).stored;
    assert.equal(gamesIn(await stored('CARDVALE.HST')), before + 2);
    assert.ok(await stored('ALPHA.KST'), 'the first tab\'s strategy is kept');
    assert.ok(await stored('BRAVO.KST'), 'the second tab\'s strategy is kept');
    for (const tab of tabs) await tab.close();
  });

  test('a game asks for the tabs\' lock once, and another tab gets it at once', async () => {
    const tabs = [await tabCountingLockRequests(), await tabCountingLockRequests()];
    page = tabs[0];
    // The strategy's save and the score file's, a moment apart, under one lock.
    const games = ['delta', 'echo'].map(automaticGame);
    await play(tabs[0], games[0]);
    assert.equal(await tabs[0].evaluate(() => window.lockRequests), 1);
    // The first tab keeps the lock after its game, and lets it go when the second asks.
    page = tabs[1];
    const state = await play(tabs[1], games[1]);
    const waited = state.counters.storageWaitMs - state.counters.storageWaitMsAtLastKey;
    assert.ok(waited < 1000, `the second tab waited ${waited} ms for the storage`);
    assert.equal(await tabs[1].evaluate(() => window.lockRequests), 1);
    for (const tab of tabs) await tab.close();
  });

  test('a game holds the tabs\' lock from its start until another tab asks, and is not drawn ' +
    'while it waits for it', async () => {
    const tab = await tabCountingLockRequests();
    page = tab;
    const held = () => tab.evaluate(async () =>
      (await navigator.locks.query()).held.some((lock) => lock.name === 'cardvale-files'));
    assert.equal(await held(), false, 'the title holds nothing');
    let state = await play(tab, [enter]);
    for (const until = Date.now() + 5000; !(await held()) && Date.now() < until;) {
      await tab.waitForTimeout(20);
    }
    assert.equal(await held(), true, 'held once the game is under way');
    // Past the two seconds for which a save used to keep it, the game's one request still holds.
    state = await play(tab, automaticGame('foxtrot').slice(1));
    await tab.waitForTimeout(2500);
    assert.equal(await held(), true, 'held after the game');
    assert.equal(await tab.evaluate(() => window.lockRequests), 1);
    // Another tab asks as the page's tabs do, and gets the lock from the idle game at once; it
    // gives it back holdMs after the game asks for it again, to record a game ended by Q.
    const other = await browser.context.newPage();
    await other.goto(`${server.url}manifest.webmanifest`);
    // The game's tab in front, where the browser draws it.
    await tab.bringToFront();
    const take = (holdMs) => other.evaluate((ms) => new Promise((taken, refused) => {
      const channel = new BroadcastChannel('cardvale-files');
      channel.postMessage('wanted');
      navigator.locks.request('cardvale-files', { signal: AbortSignal.timeout(1000) }, () => {
        taken();
        return new Promise((release) => {
          channel.onmessage = () => {
            channel.onmessage = null;
            setTimeout(() => { channel.close(); release(); }, ms);
          };
        });
      }).catch(refused);
    }), holdMs);
    // The summary is owed to the screen as the wait begins: a short wait leaves it undrawn until
    // the wait ends, a long one draws it meanwhile.
    for (const [holdMs, drawnInWait] of [[60, false], [600, true]]) {
      for (let screen = 0; screen < 3; screen++) state = await play(tab, [enter]);
      state = await play(tab, [...kOpening, ...line('1'), kWait, ' ']);
      await take(holdMs);
      const drawnBefore = state.counters.framesDrawnInStorageWaits;
      state = await play(tab, ['q']);
      assert.match(state.rows.map((row) => row.text).join('\n'), /cash in your chips/);
      const waited = state.counters.storageWaitMs - state.counters.storageWaitMsAtLastKey;
      assert.ok(waited >= holdMs, `${holdMs} ms: the game waited ${waited} ms for the other tab`);
      const drawn = state.counters.framesDrawnInStorageWaits - drawnBefore;
      assert.equal(drawn > 0, drawnInWait, `${holdMs} ms: ${drawn} frames drawn in the waits`);
    }
    await other.close();
    await tab.close();
  });

  test('a strategy is saved under the lock the tabs share', async () => {
    // Another tab holds the page's files and does not let go: the save waits ten seconds for
    // it, then ends on the code the terminal game gives for a file another program holds.
    const holder = await browser.context.newPage();
    await holder.goto(server.url);
    await untilWaitingForKey(holder);
    await holder.evaluate(() => new Promise((held) => {
      navigator.locks.request('cardvale-files', () => { held(); return new Promise(() => {}); });
    }));
    await openPage();
    const started = Date.now();
    const state = await play(page, kAutomatic);
    assert.ok(state.rows.some((row) => row.text.includes('ERR  70  --- ERL  3200')),
      state.rows.map((row) => row.text).join('\n'));
    assert.ok(Date.now() - started >= 10000);
    await holder.close();
    await page.close();
  });

  test('the served folder holds the page\'s files alone, installs, and plays offline after one visit',
    async () => {
      assert.deepEqual(readdirSync(kWebBuild).sort(), ['cardvale.js', 'cardvale.wasm',
        'icon-192.png', 'icon-512.png', 'icon-maskable.png', 'icon.svg', 'index.html',
        'manifest.webmanifest', 'sw.js']);
      const manifest = JSON.parse(readFileSync(join(kWebBuild, 'manifest.webmanifest')));
      assert.equal(manifest.name, 'Cardvale');
      assert.match(readFileSync(join(kWebBuild, 'sw.js'), 'utf8'), /'cardvale-\d+\.\d+'/);
      // A server of its own, stopped after the first visit: the reload finds no network.
      const own = await serveFolder(kWebBuild);
      const visit = await browser.context.newPage();
      await visit.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
      await visit.goto(own.url);
      await untilWaitingForKey(visit);
      await visit.waitForFunction(() => navigator.serviceWorker.controller !== null,
        undefined, { timeout: 10000 });
      await visit.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names.find((name) => name.startsWith('cardvale-')));
        // Every file is kept before the worker takes over.
        if ((await cache.keys()).length < 9) throw new Error('the files are not all kept');
      });
      // The browser's own verdict: the page can be installed as an app.
      const session = await visit.context().newCDPSession(visit);
      assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      await session.detach();
      await own.close();
      await visit.reload();
      const state = await untilWaitingForKey(visit);
      assertSameScreen(state, headlessFrame([]), 'the title screen, offline');
      await visit.close();
    });

  // A visit to the first release on a host that sends only Last-Modified, which then serves the
  // next release.
  async function visitThenRelease() {
    const releases = twoReleases();
    const host = await serveFolder(releases.served, { lastModified: true });
    const visit = await browser.context.newPage();
    await visit.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
    await visit.addInitScript(markRunningRelease);
    await visit.goto(host.url);
    await untilWaitingForKey(visit);
    await visit.waitForFunction(() => navigator.serviceWorker.controller !== null,
      undefined, { timeout: 10000 });
    page = visit;
    releases.replace();
    return {
      visit,
      releases,
      leave: async () => {
        await visit.close();
        await host.close();
        releases.remove();
      },
    };
  }

  test('a new release reaches a returning visitor from a host that sends only Last-Modified',
    async () => {
      const { visit, releases, leave } = await visitThenRelease();
      let seenAt = 0;
      for (let reload = 1; reload <= 2 && !seenAt; ++reload) {
        await visit.reload();
        await untilWaitingForKey(visit);
        if (await visit.evaluate(() => window.cardvaleRunning) === kNextRelease) seenAt = reload;
      }
      assert.ok(seenAt > 0, 'the new release is not running after two reloads');
      // The new version's cache, once its worker has taken over, holds the new version's files,
      // and the old version's cache is gone.
      const kept = await visit.evaluate(async (version) => {
        for (let tries = 0; tries < 100; ++tries) {
          const names = await caches.keys();
          if (names.length === 1 && names[0] === version) break;
          await new Promise((done) => setTimeout(done, 100));
        }
        const digests = { names: await caches.keys() };
        const cache = await caches.open(version);
        for (const file of ['index.html', 'cardvale.js', 'cardvale.wasm']) {
          const response = await cache.match(file);
          const bytes = response ? await response.arrayBuffer() : new ArrayBuffer(0);
          digests[file] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)))
            .map((byte) => byte.toString(16).padStart(2, '0')).join('');
        }
        return digests;
      }, releases.nextVersion);
      assert.deepEqual(kept, {
        names: [releases.nextVersion],
        'index.html': releases.digest('index.html'),
        'cardvale.js': releases.digest('cardvale.js'),
        'cardvale.wasm': releases.digest('cardvale.wasm'),
      });
      await leave();
    });

  test('a new release fetched while a game is played is said, and taken at the next game',
    async () => {
      const { visit, leave } = await visitThenRelease();
      // A whole game, through its score table and credits, to the next one.
      const toNextGame = [...kAutomatic, kWait, enter, kWait, enter, kWait, enter];
      await play(visit, toNextGame);
      assert.equal(await visit.evaluate(() => window.cardvaleRunning), 'first');
      await visit.locator('#release').waitFor({ state: 'visible', timeout: 10000 });
      assert.equal(await visit.locator('#release').innerText(),
        'A new version of Cardvale has been fetched: it starts with the next game.');
      // The notice takes its own room: the grid is below it.
      const line = await visit.locator('#release').boundingBox();
      const grid = await visit.locator('#screen').boundingBox();
      assert.ok(grid.y >= line.y + line.height - 0.5, 'the notice covers the grid');
      // The game in hand goes on with the old version; the next one is the new version's.
      const loaded = visit.waitForEvent('load');
      await typeScript(visit, toNextGame);
      await loaded;
      await untilWaitingForKey(visit);
      assert.equal(await visit.evaluate(() => window.cardvaleRunning), kNextRelease);
      await leave();
    });

  test('the page installs on phones: PNG icons of 192 and 512 pixels, one maskable', async () => {
    const visit = await browser.context.newPage();
    await visit.goto(server.url);
    // Each icon of the manifest as the browser decodes it from the server.
    const icons = await visit.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      return Promise.all(manifest.icons.filter((icon) => icon.type === 'image/png')
        .map(async (icon) => {
          const picture = await createImageBitmap(await (await fetch(icon.src)).blob());
          return { sizes: icon.sizes, purpose: icon.purpose, drawn: `${picture.width}x${picture.height}` };
        }));
    });
    for (const icon of icons) assert.equal(icon.drawn, icon.sizes);
    const sizes = (purpose) => icons.filter((icon) => icon.purpose === purpose)
      .map((icon) => icon.sizes).sort();
    assert.deepEqual(sizes('any'), ['192x192', '512x512']);
    assert.deepEqual(sizes('maskable'), ['512x512']);
    // The maskable icon's corners are the table's green, which a mask may cut away.
    const corner = await visit.evaluate(async () => {
      const picture = await createImageBitmap(await (await fetch('icon-maskable.png')).blob());
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      return Array.from(context.getImageData(40, 40, 1, 1).data.slice(0, 3));
    });
    assert.deepEqual(corner, [0x00, 0xaa, 0x00]);
    await visit.close();
  });

  test('a page that cannot run says why in a line', async () => {
    const reason = async (visit) => {
      await visit.waitForSelector('.reason', { state: 'visible', timeout: 10000 });
      return visit.locator('.reason:visible').innerText();
    };
    // Opened as a file.
    let visit = await browser.context.newPage();
    await visit.goto(`file://${join(kWebBuild, 'index.html')}`);
    assert.match(await reason(visit), /cannot run from a file on disk: serve its folder/);
    await visit.close();
    // A browser without WebAssembly.
    visit = await browser.context.newPage();
    await visit.addInitScript(() => { delete window.WebAssembly; });
    await visit.goto(server.url);
    assert.match(await reason(visit), /needs WebAssembly/);
    await visit.close();
    // JavaScript turned off.
    visit = await browser.context.newPage();
    const session = await visit.context().newCDPSession(visit);
    await session.send('Emulation.setScriptExecutionDisabled', { value: true });
    await visit.goto(server.url);
    assert.match(await reason(visit), /needs JavaScript/);
    await session.detach();
    await visit.close();
    // In a sandboxed frame, which has no origin of its own to fetch the game or keep files in.
    visit = await browser.context.newPage();
    await visit.setContent(`<iframe sandbox="allow-scripts" src="${server.url}"></iframe>`);
    const frame = visit.frameLocator('iframe');
    await frame.locator('.reason').waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await frame.locator('.reason:visible').innerText(), /cannot run in a sandboxed frame/);
    await visit.close();
    // The game's files cut off by the network, on an origin that no worker serves yet.
    for (const file of ['cardvale.js', 'cardvale.wasm']) {
      const fresh = await serveFolder(kWebBuild);
      visit = await browser.context.newPage();
      await visit.route(`**/${file}`, (route) => route.abort('internetdisconnected'));
      await visit.goto(fresh.url);
      assert.match(await reason(visit), /could not load its files: check the connection/, file);
      await visit.close();
      await fresh.close();
    }
  });

  test('leaving or reloading a game under way asks the browser\'s own question, and only then',
    async () => {
      // An origin of its own, whose score file the other tests do not read.
      const own = await serveFolder(kWebBuild);
      const visit = async () => {
        const tab = await browser.context.newPage();
        await tab.addInitScript((seed) => { window.cardvaleTestSeed = seed; }, kSeed);
        await tab.goto(own.url);
        await untilWaitingForKey(tab);
        page = tab;
        return tab;
      };
      // The browser's dialogs as the tab goes to the address, or reloads: stay, or go on.
      const leave = async (tab, { to = null, answer }) => {
        const dialogs = [];
        const respond = (dialog) => {
          dialogs.push(dialog.type());
          if (answer === 'stay') dialog.dismiss(); else dialog.accept();
        };
        tab.on('dialog', respond);
        const asked = new Promise((done) => tab.once('dialog', done));
        const gone = tab.waitForEvent('load');
        await tab.evaluate((address) => {
          setTimeout(() => (address ? location.assign(address) : location.reload()));
        }, to);
        await Promise.race([gone, asked]);
        if (dialogs.length && answer !== 'stay') await gone;
        tab.off('dialog', respond);
        return dialogs;
      };
      const elsewhere = `${own.url}manifest.webmanifest`;
      // At the title, with the visitor's key already pressed on the page: nothing to lose.
      const tab = await visit();
      await tab.mouse.click(5, 5);
      assert.deepEqual(await leave(tab, { answer: 'stay' }), []);
      let state = await untilWaitingForKey(tab);
      // Past the title: the browser asks, and a visitor who stays keeps the game.
      state = await play(tab, [enter]);
      assert.match(state.rows.map((row) => row.text).join('\n'), /Enter your name:/);
      assert.deepEqual(await leave(tab, { to: elsewhere, answer: 'stay' }), ['beforeunload']);
      assert.equal(tab.url(), own.url);
      state = await play(tab, [...line('Ann'), ...line('100'), ...line('10'), ...line('1')]);
      assert.match(state.rows[8].text, /Press C for a card/);
      // A reload mid-hand asks too; a visitor who goes on gets the title again.
      assert.deepEqual(await leave(tab, { answer: 'go' }), ['beforeunload']);
      state = await untilWaitingForKey(tab);
      assertSameScreen(state, headlessFrame([]), 'the title after the reload');
      // After the game is recorded, on its summary: nothing to lose.
      state = await play(tab, [...kOpening, ...line('1'), kWait, ' ', kWait, 'q']);
      assert.match(state.rows.map((row) => row.text).join('\n'), /cash in your chips/);
      assert.deepEqual(await leave(tab, { to: elsewhere, answer: 'stay' }), []);
      assert.equal(tab.url(), elsewhere);
      await tab.close();
      await own.close();
    });

  test('on a slow network a line says that the page loads, from its first bytes to the title',
    async () => {
      // An origin of its own, which no worker serves yet, over a slow line: 400 ms each way and
      // 50 KB/s, as the browser's own throttling gives them.
      const own = await serveFolder(kWebBuild);
      const visit = await browser.context.newPage();
      const session = await visit.context().newCDPSession(visit);
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', {
        offline: false, latency: 400, downloadThroughput: 50 * 1024, uploadThroughput: 50 * 1024,
      });
      page = visit;
      const loading = visit.locator('#loading');
      // As soon as the page's own text is parsed, long before the game has arrived.
      await visit.goto(own.url, { waitUntil: 'domcontentloaded' });
      assert.equal(await visit.evaluate(() => window.cardvale === undefined ||
        window.cardvale.state().counters.keyWaits === 0), true, 'the game is not up yet');
      assert.ok(await loading.isVisible(), 'the loading line is not shown');
      assert.equal(await loading.innerText(), 'Loading Cardvale...');
      // In a colour of its own on the page's background, within the window.
      const colours = await visit.evaluate(() => [getComputedStyle(document.getElementById('loading')).color,
        getComputedStyle(document.body).backgroundColor]);
      assert.notEqual(colours[0], colours[1]);
      const box = await loading.boundingBox();
      assert.ok(box.y >= 0 && box.y + box.height <= visit.viewportSize().height, 'out of sight');
      const state = await untilWaitingForKey(visit, 0, 60000);
      assert.match(state.rows.map((row) => row.text).join('\n'), /Cardvale/);
      assert.equal(await loading.isVisible(), false, 'the loading line stays over the title');
      await session.detach();
      await visit.close();
      await own.close();
    });

  test('a page waiting for a key uses no processor', async () => {
    await openPage();
    await page.waitForFunction(() => !window.cardvale.state().drawPending);
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const metric = async (name) =>
      (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    const before = (await pageState(page)).counters;
    const taskBefore = await metric('TaskDuration');
    await new Promise((done) => setTimeout(done, 2000));
    const taskAfter = await metric('TaskDuration');
    const after = (await pageState(page)).counters;
    // Nothing resumed the game and nothing was drawn; the main thread was busy under 1% of the time.
    assert.equal(after.resumes, before.resumes);
    assert.equal(after.framesDrawn, before.framesDrawn);
    assert.ok(taskAfter - taskBefore < 0.02, `busy ${taskAfter - taskBefore} s of 2 s`);
    await page.close();
  });
});
