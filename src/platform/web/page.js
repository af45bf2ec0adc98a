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
  // The cell of the PC's 720x400 text screen; the canvas scales it to the window.
  var kCellWidth = 9, kCellHeight = 16, kBaseline = 12, kFontSize = 15;
  var kVga = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
    '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55',
    '#ffffff'];
  // Scan codes of the extended keys, by the browser's key names, as the game gives them.
  var kExtended = new Map();
  // Tab is not the game's: it moves the focus on, out of the game. F5 reloads, as ever.
  var kControl = { Enter: 13, Backspace: 8, Escape: 27 };
  // A screen reader hears at most this many changed rows at a time.
  var kMostRowsSaid = 20;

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
  var typing = null, rowsText = null, saidRegion = null, touchKeys = null;
  // On a touch screen with no keyboard: keys on the page for the question on the screen. Each is
  // the label on its button, and the keys it types (character codes, Enter's 13), or -1 for the
  // phone's own keyboard.
  var kDigits = [['1', 49], ['2', 50], ['3', 51], ['4', 52], ['5', 53], ['6', 54], ['7', 55],
    ['8', 56], ['9', 57], ['0', 48]];
  var kTouchKeys = {
    turn: [['C', 67], ['D', 68], ['Space', 32]],
    stick: [['C', 67], ['Space', 32]],
    between: [['S', 83], ['Q', 81], ['Another hand', 13]],
    yesNo: [['Y', 89, 13], ['N', 78, 13]],
    number: kDigits.concat([['.', 46], ['Backspace', 8], ['Enter', 13]]),
    name: [['Type', -1], ['Backspace', 8], ['Enter', 13]],
    enter: [['Enter', 13]],
    // Anything else: every key the game asks for somewhere.
    keys: [['Enter', 13], ['C', 67], ['D', 68], ['Space', 32], ['S', 83], ['Q', 81], ['Y', 89],
      ['N', 78]]
  };
  var rowsSaid = [];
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
    if (!kRows) return;  // the game has not given the grid yet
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
      pushKey(kControl.Enter, 0);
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
    if (key in kControl) {
      pushKey(kControl[key], 0);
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

  function codeAt(row, column) { return cells[(row * kColumns + column) * 3]; }

  function rowText(row) {
    var text = '';
    for (var c = 0; c < kColumns; c++) text += glyphs[codeAt(row, c)];
    return text.replace(/\s+$/, '');
  }

  // Frames, blocks and shades: the look of the screen, never read out.
  var kGraphics = /[\u2500-\u259f]/g;
  // The suits by the codes of their symbols.
  var kSuitNames = { 3: 'hearts', 4: 'diamonds', 5: 'clubs', 6: 'spades' };

  // A card picture: ten columns by six rows in a double-line frame, its top-left corner here.
  function isCard(row, column) {
    if (row + 5 >= kRows || column + 9 >= kColumns) return false;
    if (codeAt(row, column) !== 0xc9 || codeAt(row, column + 9) !== 0xbb ||
      codeAt(row + 5, column) !== 0xc8 || codeAt(row + 5, column + 9) !== 0xbc) return false;
    for (var side = 1; side <= 4; side++) {
      if (codeAt(row + side, column) !== 0xba || codeAt(row + side, column + 9) !== 0xba) return false;
    }
    return true;
  }

  function insideCard(row, column) {
    var text = '';
    for (var c = column + 1; c <= column + 8; c++) text += glyphs[codeAt(row, c)];
    return text.trim();
  }

  // A card as a player says it, with the points its picture shows: "Eight of diamonds, 8".
  function cardWords(row, column) {
    var name = insideCard(row + 1, column);
    if (!name) return 'a hidden card';
    var suit = kSuitNames[codeAt(row + 2, column + 3)];
    var points = insideCard(row + 3, column);
    return name + (suit ? ' of ' + suit : '') + (points ? ', ' + points : '');
  }

  // The dealer's cards lie across the top of the table, the player's across the bottom.
  function handName(row) {
    if (row === 0) return 'Dealer\'s cards: ';
    return row === 15 ? 'Your cards: ' : 'Cards: ';
  }

  // The screen as it is said, a line a row: a row of card pictures is said in words on its top
  // row, and the rows it covers say only what stands beside the cards.
  function spokenRows() {
    var covered = new Uint8Array(kRows * kColumns);
    var cards = [];
    for (var row = 0; row < kRows; row++) {
      for (var column = 0; column < kColumns; column++) {
        if (covered[row * kColumns + column] || !isCard(row, column)) continue;
        (cards[row] = cards[row] || []).push(cardWords(row, column));
        for (var r = row; r < row + 6; r++) covered.fill(1, r * kColumns + column, r * kColumns + column + 10);
        column += 9;
      }
    }
    var lines = [];
    for (row = 0; row < kRows; row++) {
      var text = '';
      for (var c = 0; c < kColumns; c++) text += covered[row * kColumns + c] ? ' ' : glyphs[codeAt(row, c)];
      text = text.replace(kGraphics, ' ').replace(/\s+/g, ' ').trim();
      if (cards[row]) text = handName(row) + cards[row].join('; ') + '.' + (text ? ' ' + text : '');
      lines.push(text);
    }
    return lines;
  }

  // The screen as text beside the canvas, and what changed since the game last waited read out:
  // a new prompt, a card dealt, a result. What the player types on the cursor's row is not read
  // again. A screen that changes in more rows than are said at a time is said whole, from its
  // top, so that its heading is heard.
  function sayChanges() {
    if (!rowsText) return;
    var lines = spokenRows();
    var changed = [];
    for (var row = 0; row < kRows; row++) {
      if (lines[row] !== rowsSaid[row]) changed.push(row);
    }
    var typed = changed.length === 1 && changed[0] === cursor.row - 1 &&
      rowsSaid[changed[0]] !== '' && lines[changed[0]].startsWith(rowsSaid[changed[0]]);
    for (row = 0; row < kRows; row++) {
      if (rowsText.children[row].textContent !== lines[row]) rowsText.children[row].textContent = lines[row];
      rowsSaid[row] = lines[row];
    }
    var said = function (r) { return lines[r] !== ''; };
    var news = changed.filter(said);
    if (typed || !news.length) return;
    if (news.length > kMostRowsSaid) news = lines.map(function (line, r) { return r; }).filter(said);
    saidRegion.textContent = news.map(function (r) { return lines[r]; }).join('\n');
  }

  // What the screen asks, by its question: a line typed at the cursor (a yes or no, a press of
  // Enter, a name, else a number) or a key of the player's turn or between hands.
  function question() {
    if (cursor.visible) {
      var prompt = rowText(cursor.row - 1);
      if (/Yes \(Y\) or No \(N\)/.test(prompt)) return 'yesNo';
      if (/Press Enter to/.test(prompt)) return 'enter';
      if (/Enter (your name|filename)/.test(prompt)) return 'name';
      return 'number';
    }
    for (var row = 0; row < kRows; row++) {
      var text = rowText(row);
      if (text.indexOf('Press C for a card') >= 0) {
        return text.indexOf('D to double down') >= 0 ? 'turn' : 'stick';
      }
      if (text.indexOf('Press S to change stake') >= 0) return 'between';
    }
    return 'keys';
  }

  // The touch keys for the question on the screen.
  var touchMode = '';
  function showTouchKeys() {
    if (!touchKeys) return;
    var mode = question();
    if (mode === touchMode) return;
    touchMode = mode;
    touchKeys.replaceChildren();
    kTouchKeys[mode].forEach(function (keysOfButton) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = keysOfButton[0];
      button.setAttribute('aria-label', keysOfButton[0]);
      // One key a tap: a held finger does not repeat, and the focus stays where it was.
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        if (keysOfButton[1] < 0) {
          typing.focus();  // the phone's own keyboard, for names
          return;
        }
        keysOfButton.slice(1).forEach(function (key) { pushKey(key, 0); });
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
    rowsText = document.getElementById('rows');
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
    rowsSaid = new Array(kRows).fill('');
    for (var row = 0; row < kRows && rowsText; row++) rowsText.appendChild(document.createElement('div'));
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
      sayChanges();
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
