// The page's own logic: reads the address (program=, input=, text=, autostart=1, dump=1, and a
// long text in the fragment), offers the programs of the site with their example inputs and a
// text box, loads the chosen program and reports what it says and how it ends.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var program = params.get('program');
  var input = params.get('input');
  var text = params.get('text');
  var fragmentText = /^#text=([A-Za-z0-9_-]*)$/.exec(location.hash);
  var bare = !program && !input && text === null && !fragmentText;
  if (bare) {
    // A bare address opens what scripts/run opens.
    program = 'depthwalk';
    input = 'graph-small.txt';
  }
  program = program || 'depthwalk';
  var flags = {autostart: params.get('autostart') === '1', dump: params.get('dump') === '1'};

  var message = document.getElementById('lumeq-message');
  var errors = document.getElementById('lumeq-errors');
  var programChoice = document.getElementById('lumeq-program');
  var inputChoice = document.getElementById('lumeq-input');
  var textBox = document.getElementById('lumeq-text');
  var form = document.getElementById('lumeq-choice');
  var dump = document.getElementById('lumeq-dump');
  var desktop = document.getElementById('lumeq-desktop');
  document.getElementById('lumeq-autostart').checked = flags.autostart;
  if (text !== null) textBox.value = text;

  function say(line) { message.textContent = line; }

  // A page that cannot run what its address asks says so, and puts the same line where the
  // picture would have gone, so whoever waits for the picture reads why there is none.
  function refuse(line) {
    say(line);
    dump.textContent = 'error: ' + line;
  }

  // What the program writes to standard error is shown with the status, not only in the
  // browser's developer console: it is how a program says why it stopped.
  function showError(line) {
    console.error(line);
    errors.hidden = false;
    errors.textContent += line + '\n';
  }

  // Long texts travel in the fragment, which no server sees and so none limits: compressed
  // (raw deflate), then base64url. Short links with text= in the query still work.
  function base64url(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64url(s) {
    var b = atob(s.replace(/-/g, '+').replace(/_/g, '/'));
    var out = new Uint8Array(b.length);
    for (var i = 0; i < b.length; ++i) out[i] = b.charCodeAt(i);
    return out;
  }
  function through(stream, bytes) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer()
      .then(function (buffer) { return new Uint8Array(buffer); });
  }
  function packText(value) {
    return through(new CompressionStream('deflate-raw'), new TextEncoder().encode(value)).then(base64url);
  }
  function unpackText(packed) {
    return through(new DecompressionStream('deflate-raw'), fromBase64url(packed))
      .then(function (bytes) { return new TextDecoder().decode(bytes); });
  }

  function fillPrograms(all) {
    all.forEach(function (p) {
      var o = document.createElement('option');
      o.value = p.name;
      o.textContent = p.description ? p.name + ': ' + p.description : p.name;
      programChoice.appendChild(o);
    });
  }
  function entryOf(all, name) {
    for (var i = 0; i < all.length; ++i) if (all[i].name === name) return all[i];
    return null;
  }

  function fillInputs(entry) {
    var chosen = text !== null ? '(text)' : input || '(keyboard)';
    inputChoice.innerHTML = '';
    var options = (entry ? entry.examples : []).concat(['(text)', '(keyboard)']);
    options.forEach(function (f) {
      var o = document.createElement('option');
      o.value = f;
      o.textContent = f === '(text)' ? 'my own text (below)'
                    : f === '(keyboard)' ? 'none: type into the console' : f;
      inputChoice.appendChild(o);
    });
    if (options.indexOf(chosen) >= 0) inputChoice.value = chosen;
    textBox.hidden = inputChoice.value !== '(text)';
  }

  form.addEventListener('submit', function (e) {
    e.preventDefault();
    var next = new URLSearchParams();
    next.set('program', programChoice.value);
    var own = inputChoice.value === '(text)';
    if (!own && inputChoice.value !== '(keyboard)') next.set('input', inputChoice.value);
    if (document.getElementById('lumeq-autostart').checked) next.set('autostart', '1');
    (own ? packText(textBox.value) : Promise.resolve(null)).then(function (packed) {
      // A new address, so the choice can be shared as a link; the page starts afresh with it.
      var address = location.pathname + '?' + next.toString() + (packed !== null ? '#text=' + packed : '');
      var sameDocument = location.pathname + location.search === location.pathname + '?' + next.toString();
      location.assign(address);
      if (sameDocument) location.reload();  // a new fragment alone would not load the page again
    });
  });
  inputChoice.addEventListener('change', function () { textBox.hidden = inputChoice.value !== '(text)'; });
  // Escape in a window hands the keyboard back to the page's controls.
  desktop.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') programChoice.focus();
  });

  // For measuring the page: when the first frame was shown, and how many have been since, in
  // all and by window title.
  var stats = window.lumeqStats = {firstFrameMs: null, presents: 0, lastPresentMs: null, byWindow: {},
                                   lastByWindow: {}};
  function writeStats() {
    document.getElementById('lumeq-stats').textContent = JSON.stringify(stats);
  }

  function start(entry, inputText) {
    var title = entry.description ? entry.name + ': ' + entry.description : entry.name;
    document.title = title + ' \u2014 Lumeq';
    document.getElementById('lumeq-heading').textContent = 'Lumeq: ' + title;
    window.Module = {
      lumeqInput: inputText,
      lumeqFlags: flags,
      lumeqPresented: function (id, title) {
        var now = performance.now();
        if (stats.firstFrameMs === null) stats.firstFrameMs = now;
        stats.presents++;
        stats.byWindow[title] = (stats.byWindow[title] || 0) + 1;
        stats.lastByWindow[title] = now;
        stats.lastPresentMs = now;
      },
      lumeqPicture: function (url) {
        writeStats();
        dump.textContent = url;
        say(program + ' has finished; its picture is in the element lumeq-dump');
      },
      print: function (line) { console.log(line); },
      printErr: showError,
      onExit: function (code) {
        desktop.innerHTML = '';
        say(program + ' has ended (exit code ' + code + '). Open it again above.');
        writeStats();
      },
    };
    var script = document.createElement('script');
    script.src = encodeURIComponent(program) + '.js';
    script.onerror = function () { refuse('Cannot load ' + program + '.js: build it with scripts/web build'); };
    document.body.appendChild(script);
    say(program + (inputText !== null ? ' with ' + (input || 'your text') : ', typing into the console'));
  }

  fetch('programs.json').then(function (r) { return r.json(); }).catch(function () { return []; })
    .then(function (all) {
      fillPrograms(all);
      var entry = entryOf(all, program);
      if (bare && !entry && all.length > 0) {
        // A site of one's own programs alone: its first, with its first example input.
        entry = all[0];
        program = entry.name;
        input = entry.examples.length > 0 ? entry.examples[0] : null;
      }
      if (entry) programChoice.value = program;
      fillInputs(entry || all[0]);
      programChoice.addEventListener('change', function () { fillInputs(entryOf(all, programChoice.value)); });
      if (!entry) {
        var names = all.map(function (p) { return p.name; }).join(', ');
        return refuse('There is no program called "' + program + '" on this page' +
                      (names ? '; it has ' + names : '') + '.');
      }
      if (fragmentText) {
        return unpackText(fragmentText[1]).then(function (value) {
          text = value;
          textBox.value = value;
          fillInputs(entry);
          start(entry, value);
        }, function () { refuse('The text in this address cannot be read: it is cut short or damaged.'); });
      }
      if (text !== null) return start(entry, text);
      if (!input) return start(entry, null);
      // Only the program's listed example files: the address cannot name any other file.
      if (entry.examples.indexOf(input) < 0) {
        return refuse('There is no example input called "' + input + '" for ' + program + '.');
      }
      fetch(entry.folder + encodeURIComponent(input))
        .then(function (r) { if (!r.ok) throw new Error(r.status); return r.text(); })
        .then(function (value) { start(entry, value); },
              function () { refuse('Cannot read the example input ' + input); });
    });
})();
