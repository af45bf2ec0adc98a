// What this page knows of the files in the browser's storage: the time of each file as it was
// last read from or stored there, the files it stored itself, and the files that the storage
// refused to take on the first visit, which live in the page's memory alone (see file_sync.js).
var cardvaleFiles = { folder: '', known: new Map(), written: new Set(), unkept: new Map() };

// The page's side of the browser platform: the key queue, the latest frame and its drawing on
// the canvas, and the promises that the game's waits are suspended on.
var cardvalePage = (function () {
  'use strict';
  // The grid's size, as the game gives it when its platform starts.
  var kColumns = 0, kRows = 0;
  // The cell of the PC's text screen and its palette, as the game gives them; the canvas scales
  // the cell to the window, and the font is the page's own.
  var kCellWidth = 0, kCellHeight = 0, kBaseline = 0, kFontSize = 15;
  var kVga = new Array(16).fill('#000000');
  // Scan codes of the extended keys, and the keys of a line typed (Enter, Backspace, Escape), by
  // the browser's key names, as the game gives them. F5 reloads, as ever.
  var kExtended = new Map();
  var kControl = new Map();
  // The live region keeps this many of its latest lines for a screen reader to read back, as the
  // game gives it.
  var linesKept = 0;

  var glyphs = new Array(256).fill(' ');
  var fromUnicode = new Map();
  var cells = new Uint8Array(0);
  var cursor = { row: 1, column: 1, visible: false };
  var border = 0, borderDrawn = -1;
  var keys = [];
  // Where the game keeps its count of the keys waiting (an address in its memory), so that it
  // can poll for keys without calling out to the page.
  var keyCount = 0;
  function keysChanged() {
    if (keyCount) HEAP32[keyCount >> 2] = keys.length;
  }
  var keyWaiter = null;
  var drawRequested = false, drawFrame = 0;
  var changedSinceDraw = false;
  // While the game waits on the browser's storage the grid is not drawn, so that the lock's grant
  // and the writes do not queue behind the page's frame; a wait longer than this is drawn in.
  var kStorageWaitUndrawnMs = 200;
  var storageWaiting = false, drawHeld = false, drawHeldTimer = 0;
  var counters = {
    framesShown: 0, framesDrawn: 0, resumes: 0, keyWaits: 0, sleeps: 0, yields: 0,
    storageWaitMs: 0, storageWaitMsAtLastKey: 0, framesDrawnInStorageWaits: 0,
    waitingForKey: false,
    // When, on the page's clock, the game first waited for a key, last waited, and a key came.
    firstKeyWaitAt: -1, lastKeyWaitAt: -1, lastKeyAt: -1
  };
  var canvas = null, context = null, scale = 1;
  var typing = null, saidRegion = null, touchKeys = null;
  // On a touch screen with no keyboard: keys on the page for the question the game asks, by the
  // kind of question, as the game gives them. Each is the label on its button and the keys it
  // types, or none for the phone's own keyboard; kind -1 is before the game's first question.
  var touchKeySets = new Map();
  var questionKind = -1;
  // What the game has said since its lines were last put in the live region.
  var unsaid = [];
  // The version this page runs, by the name its service worker gives the version's cache.
  var kRelease = 'cardvale-@PROJECT_VERSION@';
  var newRelease = false, gamesBegun = 0;
  // Past the title and not yet recorded, as the game tells.
  var gameUnderWay = false;
  var yieldChannel = new MessageChannel();
  var yieldWaiters = [];
  yieldChannel.port1.onmessage = function () {
    var waiter = yieldWaiters.shift();
    if (waiter) waiter();
  };

  function resume(resolve) {
    counters.waitingForKey = false;
    counters.resumes++;
    resolve();
  }

  // Blanks, code 0 and the no-break space show only their background.
  function isBlank(code) { return code === 32 || code === 0 || code === 255; }

  // The double-line frame characters are drawn as lines, so that they join across cells at any
  // scale; each is the set of its arms: up, down, left, right.
  var kDoubleLines = { 0xba: 'ud', 0xbb: 'dl', 0xbc: 'ul', 0xc8: 'ur', 0xc9: 'dr', 0xcd: 'lr' };

  // Cell edges in canvas pixels, rounded once, so that neighbouring cells meet without seams.
  function left(column) { return Math.round(column * kCellWidth * scale); }
  function top(row) { return Math.round(row * kCellHeight * scale); }

  function drawDoubleLine(arms, x0, y0, x1, y1) {
    var t = Math.max(1, Math.round(scale));
    var d = Math.max(t + 1, Math.round(1.5 * scale));
    var cx = Math.round((x0 + x1 - t) / 2), cy = Math.round((y0 + y1 - t) / 2);
    var up = arms.indexOf('u') >= 0, down = arms.indexOf('d') >= 0;
    var leftArm = arms.indexOf('l') >= 0, rightArm = arms.indexOf('r') >= 0;
    function rect(xa, ya, xb, yb) {
      context.fillRect(Math.min(xa, xb), Math.min(ya, yb), Math.abs(xb - xa), Math.abs(yb - ya));
    }
    if (up && down) {
      rect(cx - d, y0, cx - d + t, y1);
      rect(cx + d, y0, cx + d + t, y1);
      return;
    }
    if (leftArm && rightArm) {
      rect(x0, cy - d, x1, cy - d + t);
      rect(x0, cy + d, x1, cy + d + t);
      return;
    }
    // A corner: the outer line turns round the inner one. Each vertical arm runs through the
    // square where it meets its horizontal one, whichever way the two point.
    var vy = down ? y1 : y0;
    var hx = rightArm ? x1 : x0;
    var outerX = rightArm ? cx - d : cx + d, innerX = rightArm ? cx + d : cx - d;
    var outerY = down ? cy - d : cy + d, innerY = down ? cy + d : cy - d;
    rect(outerX, down ? outerY : outerY + t, outerX + t, vy);
    rect(outerX, outerY, hx, outerY + t);
    rect(innerX, down ? innerY : innerY + t, innerX + t, vy);
    rect(innerX, innerY, hx, innerY + t);
  }

  // The light shade is the PC font's pattern of one pixel in four, drawn as a pattern anchored
  // to the canvas, so that it runs on from cell to cell without seams.
  var shadePatterns = {};
  function shadePattern(color) {
    var key = color + ' ' + scale;
    if (!shadePatterns[key]) {
      var unit = Math.max(1, Math.round(scale));
      var tile = document.createElement('canvas');
      tile.width = 4 * unit;
      tile.height = 2 * unit;
      var tileContext = tile.getContext('2d');
      tileContext.fillStyle = color;
      tileContext.fillRect(0, 0, unit, unit);
      tileContext.fillRect(2 * unit, unit, unit, unit);
      shadePatterns[key] = context.createPattern(tile, 'repeat');
    }
    return shadePatterns[key];
  }
  var kLightShade = 0xb0;

  function draw() {
    counters.framesDrawn++;
    if (storageWaiting) counters.framesDrawnInStorageWaits++;
    changedSinceDraw = false;
    // Set only when it changes: a new value restyles the whole page.
    if (border !== borderDrawn) {
      borderDrawn = border;
      document.body.style.background = kVga[border & 15];
    }
    for (var row = 0; row < kRows; row++) {
      var y0 = top(row), y1 = top(row + 1);
      // Backgrounds: one rectangle for each run of cells of one colour.
      for (var column = 0; column < kColumns;) {
        var background = cells[(row * kColumns + column) * 3 + 2] & 7;
        var end = column + 1;
        while (end < kColumns && (cells[(row * kColumns + end) * 3 + 2] & 7) === background) end++;
        context.fillStyle = kVga[background];
        context.fillRect(left(column), y0, left(end) - left(column), y1 - y0);
        column = end;
      }
      for (var c = 0; c < kColumns; c++) {
        var at = (row * kColumns + c) * 3;
        var code = cells[at];
        if (isBlank(code)) continue;
        var color = kVga[cells[at + 1] & 15];
        var lines = kDoubleLines[code];
        if (lines) {
          context.fillStyle = color;
          drawDoubleLine(lines, left(c), y0, left(c + 1), y1);
        } else if (code === kLightShade) {
          context.fillStyle = shadePattern(color);
          context.fillRect(left(c), y0, left(c + 1) - left(c), y1 - y0);
        } else {
          context.fillStyle = color;
          context.fillText(glyphs[code], left(c), row * kCellHeight * scale + kBaseline * scale);
        }
      }
    }
    if (cursor.visible) {
      // The PC's underline cursor, in the colour of its cell's glyph.
      var cell = ((cursor.row - 1) * kColumns + (cursor.column - 1)) * 3;
      context.fillStyle = kVga[cells[cell + 1] & 15];
      var cursorTop = top(cursor.row - 1) + Math.round(13 * scale);
      context.fillRect(left(cursor.column - 1), cursorTop, left(cursor.column) - left(cursor.column - 1),
        Math.max(2, Math.round(2 * scale)));
    }
  }

  function requestDraw() {
    changedSinceDraw = true;
    if (drawRequested || !context || drawHeld) return;
    drawRequested = true;
    drawFrame = requestAnimationFrame(function () {
      drawRequested = false;
      draw();
      keysFollowTable();
    });
  }

  function drawAfterStorage() {
    drawHeld = false;
    if (changedSinceDraw) requestDraw();
  }

  // The touch keys stand out on the table around the grid: dark keys on a light table, light
  // keys on a dark one, whichever of the two is further from the table's luminance.
  var keysTable = '';
  function keysFollowTable() {
    var table = document.body.style.backgroundColor;
    if (!touchKeys || table === keysTable) return;
    keysTable = table;
    var luminance = (table.match(/\d+/g) || [0, 0, 0]).slice(0, 3).map(function (value, i) {
      var c = value / 255;
      c = c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
      return c * [0.2126, 0.7152, 0.0722][i];
    }).reduce(function (a, b) { return a + b; }, 0);
    // Black and white stand out equally on a luminance of 0.179.
    touchKeys.classList.toggle('on-light', luminance > 0.179);
  }

  // Fits the grid into the window, keeping its proportions; the border colour fills the rest.
  function fit() {
    if (!kRows || !kCellWidth) return;  // the game has not given the grid yet
    var ratio = window.devicePixelRatio || 1;
    var width = kColumns * kCellWidth, height = kRows * kCellHeight;
    // The notices take their room above the grid, the keys of a touch screen theirs below it.
    var notices = document.getElementById('notices');
    var room = window.innerHeight - (notices ? notices.offsetHeight : 0) -
      (touchKeys ? touchKeys.offsetHeight : 0);
    var fitScale = Math.min(window.innerWidth / width, room / height) * (touchKeys ? 1 : 0.96);
    var cssWidth = Math.floor(width * fitScale), cssHeight = Math.floor(height * fitScale);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
    scale = canvas.width / width;
    context = canvas.getContext('2d', { alpha: false });
    context.font = (kFontSize * scale) + 'px "DejaVu Sans Mono", "Noto Sans Mono", Menlo, Consolas, monospace';
    context.textBaseline = 'alphabetic';
    requestDraw();
  }

  function pushKey(character, scanCode) {
    counters.lastKeyAt = performance.now();
    counters.storageWaitMsAtLastKey = counters.storageWaitMs;
    keys.push(character | (scanCode << 8));
    keysChanged();
    if (keyWaiter) {
      var waiter = keyWaiter;
      keyWaiter = null;
      resume(waiter);
    }
  }

  // A typed character as the game's key: false when the game's code page has no such character.
  function pushCharacter(character) {
    if (character === '\n') {
      pushKey(kControl.get('Enter'), 0);
      return true;
    }
    var point = character.codePointAt(0);
    var code = point >= 0x20 && point < 0x7f ? point : fromUnicode.get(point);
    if (code === undefined) return false;
    pushKey(code, 0);
    return true;
  }

  // Windows sends AltGr as Ctrl with Alt: with a key that is not the one of its place on the
  // keyboard (@ on Q, µ on M), a character is typed; Ctrl+Alt+Q is the browser's shortcut.
  function isAltGraph(event) {
    if (event.metaKey || [...event.key].length !== 1) return false;
    if (event.getModifierState && event.getModifierState('AltGraph')) return true;
    if (!event.ctrlKey || !event.altKey) return false;
    var code = event.code || '';
    var place = code.startsWith('Key') ? code.slice(3) : code.startsWith('Digit') ? code.slice(5) : '';
    return event.key.toUpperCase() !== place;
  }

  function onKeyDown(event) {
    if ((event.ctrlKey || event.metaKey || event.altKey) && !isAltGraph(event)) return;
    // An input method at work (and Android's key 229): its text comes as input, below.
    if (event.isComposing || event.keyCode === 229 || event.key === 'Process') return;
    var key = event.key;
    if (kControl.has(key)) {
      pushKey(kControl.get(key), 0);
    } else if (kExtended.has(key)) {
      pushKey(0, kExtended.get(key));
    } else if (key.length >= 1 && [...key].length === 1) {
      if (!pushCharacter(key)) return;
    } else {
      return;
    }
    event.preventDefault();
  }

  // Text that arrives as input rather than as keys: an input method, a soft keyboard.
  function onInput(event) {
    if (event.isComposing) return;
    for (var character of typing.value) pushCharacter(character);
    typing.value = '';
  }

  function onPaste(event) {
    var text = event.clipboardData ? event.clipboardData.getData('text') : '';
    for (var character of text.replace(/\r\n?/g, '\n')) pushCharacter(character);
    event.preventDefault();
  }

  // The game's lines since the last time, into the live region, where a screen reader says
  // them: at each wait for a key, each pause and each time the game lets the page run, so that
  // nothing it says is lost however quickly keys come.
  function sayLines() {
    if (!saidRegion || !unsaid.length) return;
    var lines = document.createElement('div');
    lines.textContent = unsaid.join('\n');
    unsaid = [];
    saidRegion.appendChild(lines);
    var kept = 0;
    for (var child = saidRegion.lastChild; child; child = child.previousSibling) {
      kept += child.textContent.split('\n').length;
      if (kept > linesKept && child !== lines) {
        while (saidRegion.firstChild !== child) saidRegion.removeChild(saidRegion.firstChild);
        saidRegion.removeChild(child);
        break;
      }
    }
  }

  // The touch keys for the question the game asks.
  var touchMode = null;
  function showTouchKeys() {
    if (!touchKeys) return;
    var mode = questionKind;
    if (mode === touchMode) return;
    touchMode = mode;
    touchKeys.replaceChildren();
    (touchKeySets.get(mode) || []).forEach(function (keyOfButton) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = keyOfButton.label;
      button.setAttribute('aria-label', keyOfButton.label);
      // One key a tap: a held finger does not repeat, and the focus stays where it was.
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        if (!keyOfButton.keys) {
          typing.focus();  // the phone's own keyboard, for names
          return;
        }
        for (var key of keyOfButton.keys) pushKey(key.charCodeAt(0), 0);
      });
      button.addEventListener('click', function (event) { event.preventDefault(); });
      touchKeys.appendChild(button);
    });
    if (context) fit();  // the keys may take more room or less
  }

  // A line on the page above the game, in room of its own; each line is shown once.
  function notice(id, text) {
    var line = document.getElementById(id);
    if (!line || !line.hidden) return;
    line.textContent = text;
    line.hidden = false;
    if (context) fit();
  }

  // Asks the page's host whether it serves a new version, which a new worker then fetches.
  function checkForRelease() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.getRegistration().then(function (registration) {
      if (registration) return registration.update();
    }).catch(function () {});
  }

  // A new worker that takes over this page keeps its own version's files only, once it is
  // active (the old version's cache is gone by then): when that is another version than this
  // page's, the page says so and takes it when the next game begins.
  function watchReleases() {
    if (!('serviceWorker' in navigator) || !window.caches) return;
    function compare() {
      caches.keys().then(function (names) {
        var kept = names.filter(function (name) { return name.indexOf('cardvale-') === 0; });
        if (!kept.length || kept.indexOf(kRelease) >= 0) return;
        newRelease = true;
        notice('release', 'A new version of Cardvale has been fetched: it starts with the next game.');
      }).catch(function () {});
    }
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      var worker = navigator.serviceWorker.controller;
      if (!worker || worker.state === 'activated') {
        compare();
        return;
      }
      worker.addEventListener('statechange', function () {
        if (worker.state === 'activated') compare();
      });
    });
    // A page left open for days: the browser itself asks only when a page is opened.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') checkForRelease();
    });
  }

  function start() {
    canvas = document.getElementById('screen');
    typing = document.getElementById('typing');
    saidRegion = document.getElementById('said');
    window.addEventListener('resize', fit);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('paste', onPaste);
    typing.addEventListener('input', onInput);
    typing.addEventListener('compositionend', onInput);
    if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) {
      touchKeys = document.getElementById('touch-keys');
      touchKeys.hidden = false;
      document.body.classList.add('touch');
      showTouchKeys();
    } else {
      // The page takes the keyboard on load and on a click anywhere.
      document.addEventListener('mousedown', function (event) {
        event.preventDefault();
        typing.focus();
      });
      typing.focus();
    }
    // Leaving or reloading a game under way loses it: the browser asks first.
    window.addEventListener('beforeunload', function (event) {
      if (!gameUnderWay) return;
      event.preventDefault();
      event.returnValue = '';
    });
    watchReleases();
    started = true;
    if (kRows) buildGrid();
  }

  // The grid's cells, its rows as text and the canvas, once the page has started and the game
  // has given the grid's size, whichever comes last.
  var started = false;
  function buildGrid() {
    cells = new Uint8Array(kRows * kColumns * 3);
    fit();
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();

  return {
    setGrid: function (rows, columns) {
      kRows = rows;
      kColumns = columns;
      if (started) buildGrid();
    },
    setScanCode: function (key, scanCode) { kExtended.set(key, scanCode); },
    setControlKey: function (key, character) { kControl.set(key, character); },
    setColor: function (color, rgb) { kVga[color] = '#' + rgb.toString(16).padStart(6, '0'); },
    setCell: function (width, height, baseline) {
      kCellWidth = width;
      kCellHeight = height;
      kBaseline = baseline;
      if (context) fit();
    },
    addTouchKey: function (kind, label, keys) {
      if (!touchKeySets.has(kind)) touchKeySets.set(kind, []);
      touchKeySets.get(kind).push({ label: label, keys: keys });
    },
    // A line of the game's narration, the kind of the question it asked last, and how many of
    // its lines the live region keeps.
    say: function (line) { unsaid.push(line); },
    setQuestionKind: function (kind) { questionKind = kind; },
    setLinesKept: function (lines) { linesKept = lines; },
    setGlyph: function (code, codePoint) {
      glyphs[code] = String.fromCodePoint(codePoint);
      // The first code of a glyph is its code when typed; 0 shows as the space's blank.
      if (code > 0 && !fromUnicode.has(codePoint)) fromUnicode.set(codePoint, code);
    },
    takeKey: function () {
      var key = keys.length ? keys.shift() : -1;
      keysChanged();
      return key;
    },
    shareKeyCount: function (address) {
      keyCount = address;
      keysChanged();
    },
    show: function (frameCells, cursorRow, cursorColumn, cursorVisible, frameBorder) {
      counters.framesShown++;
      cells.set(frameCells);
      cursor.row = cursorRow;
      cursor.column = cursorColumn;
      cursor.visible = cursorVisible !== 0;
      border = frameBorder;
      requestDraw();
    },
    // The game is suspended on the browser's storage (its lock, its writes): a frame owed is
    // drawn when the wait ends, or once it has lasted a while.
    storageWaitBegins: function () {
      storageWaiting = true;
      drawHeld = true;
      if (drawRequested) {
        cancelAnimationFrame(drawFrame);
        drawRequested = false;
      }
      clearTimeout(drawHeldTimer);
      drawHeldTimer = setTimeout(drawAfterStorage, kStorageWaitUndrawnMs);
    },
    // The wait is over; its time is counted for the page's figures.
    countStorageWait: function (milliseconds) {
      counters.storageWaitMs += milliseconds;
      storageWaiting = false;
      clearTimeout(drawHeldTimer);
      drawAfterStorage();
    },
    gameUnderWay: function (underWay) { gameUnderWay = underWay; },
    // Why the visitor's scores cannot be kept, in a line above the game.
    notice: function (text) { notice('notice', text); },
    // At the start of each game: a new version fetched meanwhile is taken by loading the page
    // afresh (every save is in the storage by now, so nothing is lost); otherwise the host is
    // asked whether it has one, as the browser asked when the page was opened.
    gameBegins: function () {
      if (newRelease) {
        location.reload();
        return new Promise(function () {});
      }
      if (++gamesBegun > 1) checkForRelease();
      return Promise.resolve();
    },
    testSeed: function () {
      var seed = window.cardvaleTestSeed;
      return typeof seed === 'number' && seed >= 0 ? seed : -1;
    },
    waitForKey: function () {
      sayLines();
      showTouchKeys();
      counters.keyWaits++;
      counters.lastKeyWaitAt = performance.now();
      if (counters.firstKeyWaitAt < 0) {
        counters.firstKeyWaitAt = counters.lastKeyWaitAt;
        // The title is up: the page's loading line goes.
        document.getElementById('loading').hidden = true;
      }
      return new Promise(function (resolve) {
        if (keys.length) { resume(resolve); return; }
        counters.waitingForKey = true;
        keyWaiter = resolve;
      });
    },
    sleep: function (milliseconds) {
      sayLines();
      counters.sleeps++;
      return new Promise(function (resolve) {
        var end = performance.now() + milliseconds;
        var offset = Date.now() - performance.now();
        // A sleep ends early when the clock is set meanwhile, as on the terminal.
        function step() {
          var now = performance.now();
          if (now >= end || Math.abs(Date.now() - now - offset) > 500) { resume(resolve); return; }
          setTimeout(step, Math.min(end - now, 1000));
        }
        setTimeout(step, Math.min(milliseconds, 1000));
      });
    },
    // A task of its own: the browser may draw and take keys before it runs.
    yieldNow: function () {
      sayLines();
      counters.yields++;
      return new Promise(function (resolve) {
        yieldWaiters.push(function () { resume(resolve); });
        yieldChannel.port2.postMessage(0);
      });
    },
    // What the page's tests read: the shown frame and the counters.
    state: function () {
      var rows = [];
      for (var row = 0; row < kRows; row++) {
        var text = '', fg = [], bg = [];
        for (var c = 0; c < kColumns; c++) {
          var at = (row * kColumns + c) * 3;
          text += glyphs[cells[at]];
          fg.push(cells[at + 1]);
          bg.push(cells[at + 2]);
        }
        rows.push({ text: text, foreground: fg, background: bg });
      }
      return {
        rows: rows, cursor: { row: cursor.row, column: cursor.column, visible: cursor.visible },
        border: border, keysWaiting: keys.length, counters: Object.assign({}, counters),
        drawPending: changedSinceDraw, release: kRelease
      };
    }
  };
})();
window.cardvale = { state: cardvalePage.state };

// The game's WebAssembly, compiled as it arrives; a page that cannot fetch or compile it says so
// instead of staying black.
Module['instantiateWasm'] = function (imports, receive) {
  var url = 'cardvale.wasm';
  // Servers that do not send WebAssembly's type defeat compiling as it arrives.
  function whole() {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
  }
  var compiled = typeof WebAssembly.instantiateStreaming === 'function' ?
    WebAssembly.instantiateStreaming(fetch(url), imports).catch(whole) : whole();
  compiled.then(function (result) { receive(result.instance, result.module); }, function (error) {
    console.error('cardvale: the game could not be loaded:', error);
    cardvaleCannotRun('Cardvale could not load its files: check the connection and reload the page.');
  });
  return {};
};
