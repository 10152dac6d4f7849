// The page's own logic: reads the address (program=, input=, text=, autostart=1, dump=1),
// offers the example inputs and a text box, loads the chosen program and reports its end.
(function () {
  'use strict';
  var programs = ['depthwalk', 'breadthwalk', 'timequery'];
  var params = new URLSearchParams(location.search);
  var program = params.get('program');
  var input = params.get('input');
  var text = params.get('text');
  if (!program && !input && text === null) {
    // A bare address opens what scripts/run opens.
    program = 'depthwalk';
    input = 'graph-small.txt';
  }
  if (programs.indexOf(program) < 0) program = 'depthwalk';
  var flags = {autostart: params.get('autostart') === '1', dump: params.get('dump') === '1'};

  var status = document.getElementById('lumeq-status');
  var programChoice = document.getElementById('lumeq-program');
  var inputChoice = document.getElementById('lumeq-input');
  var textBox = document.getElementById('lumeq-text');
  var form = document.getElementById('lumeq-choice');
  programChoice.value = program;
  document.getElementById('lumeq-autostart').checked = flags.autostart;
  if (text !== null) textBox.value = text;

  function say(message) { status.textContent = message; }

  // Which example files go with which program: the graph files with the two searches.
  function examplesFor(name, all) {
    var prefix = name === 'timequery' ? 'timequery-' : 'graph-';
    return all.filter(function (f) { return f.indexOf(prefix) === 0; });
  }

  function fillInputs(all) {
    var chosen = text !== null ? '(text)' : input || '(keyboard)';
    inputChoice.innerHTML = '';
    var options = examplesFor(programChoice.value, all).concat(['(text)', '(keyboard)']);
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
    if (inputChoice.value === '(text)') next.set('text', textBox.value);
    else if (inputChoice.value !== '(keyboard)') next.set('input', inputChoice.value);
    if (document.getElementById('lumeq-autostart').checked) next.set('autostart', '1');
    // A new address, so the choice can be shared as a link; the page starts afresh with it.
    location.search = next.toString();
  });
  inputChoice.addEventListener('change', function () { textBox.hidden = inputChoice.value !== '(text)'; });

  // For measuring the page: when the first frame was shown, and how many have been since.
  var stats = window.lumeqStats = {firstFrameMs: null, presents: 0, lastPresentMs: null, byWindow: {}};
  function writeStats() {
    document.getElementById('lumeq-stats').textContent = JSON.stringify(stats);
  }

  function start(inputText) {
    window.Module = {
      lumeqInput: inputText,
      lumeqFlags: flags,
      lumeqPresented: function (id) {
        var now = performance.now();
        if (stats.firstFrameMs === null) stats.firstFrameMs = now;
        stats.presents++;
        stats.byWindow[id] = (stats.byWindow[id] || 0) + 1;
        stats.lastPresentMs = now;
      },
      lumeqPicture: function (url) {
        writeStats();
        document.getElementById('lumeq-dump').textContent = url;
        say(program + ' has finished; its picture is in the element lumeq-dump');
      },
      print: function (line) { console.log(line); },
      printErr: function (line) { console.error(line); },
      onExit: function (code) {
        document.getElementById('lumeq-desktop').innerHTML = '';
        say(program + ' has ended (exit code ' + code + '). Open it again above.');
        writeStats();
      },
    };
    var script = document.createElement('script');
    script.src = program + '.js';
    script.onerror = function () { say('Cannot load ' + program + '.js: build it with scripts/web build'); };
    document.body.appendChild(script);
    say(program + (inputText ? ' with ' + (input || 'your text') : ', typing into the console'));
  }

  fetch('examples/index.json').then(function (r) { return r.json(); }).catch(function () { return []; })
    .then(function (all) {
      fillInputs(all);
      programChoice.addEventListener('change', function () { fillInputs(all); });
      if (text !== null) return start(text);
      if (!input) return start(null);
      // Only the listed example files: the address cannot name any other file.
      if (all.indexOf(input) < 0) {
        say('There is no example input called "' + input + '"');
        return;
      }
      fetch('examples/' + encodeURIComponent(input))
        .then(function (r) { if (!r.ok) throw new Error(r.status); return r.text(); })
        .then(start, function () { say('Cannot read the example input ' + input); });
    });
})();
