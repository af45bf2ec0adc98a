// Shared by the web tests and figures: a static file server for the built page and headless
// Chromium driven by playwright-core. The browser is the system's own; none is downloaded.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// Serves the folder on a free port of localhost; resolves to { url, close }. With lastModified,
// as many static hosts do: the file's time as Last-Modified, no Cache-Control, and 304 to a
// request whose If-Modified-Since is that time or later.
export function serveFolder(folder, { lastModified = false } = {}) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    try {
      const status = statSync(file);
      if (!file.startsWith(folder) || !status.isFile()) throw new Error('not found');
      const headers = { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream' };
      if (lastModified) {
        const seconds = Math.floor(status.mtimeMs / 1000);
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        if (since >= seconds * 1000) {
          response.writeHead(304);
          response.end();
          return;
        }
        headers['Last-Modified'] = new Date(seconds * 1000).toUTCString();
      } else {
        headers['Cache-Control'] = 'no-store';
      }
      response.writeHead(200, headers);
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  // A test that fails before it closes its server must not keep Node.js running.
  server.unref();
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        // Open connections too, so that the page finds the server gone at once.
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections();
        }),
      });
    });
  });
}

// The Chromium on PATH, or CHROMIUM when set.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium); or set CHROMIUM');
}

// Headless Chromium with a fresh profile of its own, so that every run starts with empty storage.
export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'cardvale-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    viewport: { width: 1000, height: 600 },
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page's grid, cursor, border and counters, as the game last showed them.
export function pageState(page) {
  return page.evaluate(() => window.cardvale.state());
}

// Waits until the game waits for a key with every frame shown, after at least `after` waits.
export async function untilWaitingForKey(page, after = 0, timeout = 30000) {
  await page.waitForFunction((count) => {
    const state = window.cardvale && window.cardvale.state();
    return state && state.counters.waitingForKey && state.counters.keyWaits > count &&
      state.keysWaiting === 0;
  }, after, { timeout, polling: 20 });
  return pageState(page);
}
