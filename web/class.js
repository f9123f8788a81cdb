// The class's saved work on one page: the teacher picks or drops many session files at once, or
// pastes links to them, and each becomes a card in the order of the names, made in workers
// (gallery_worker.js) so that the page stays responsive; the cards come one by one, with a count
// of how many are still being opened. A click on a card opens it in the player (player.js).
'use strict';

var KitClass = (function () {
  const cards = document.getElementById('cards');
  const progress = document.getElementById('progress');
  const picker = document.getElementById('files');
  const links = document.getElementById('links');
  const clear = document.getElementById('clear');
  const tableButton = document.getElementById('table');
  const linkStart = '#session=';

  // As many workers as the computer has cores to spare: a card is one program's run at full speed.
  const workerCount = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
  const workers = [];
  const jobs = new Map();  // id -> { name, bytes, worker }
  let nextId = 1, linkCount = 0, total = 0, done = 0;
  let tableStart = '';  // the class's table's start, as the module gives it

  function showProgress() {
    const left = total - done;
    progress.hidden = left === 0;
    progress.textContent = 'Открываю работы: ' + done + ' из ' + total;
    clear.disabled = cards.children.length === 0;
    tableButton.disabled = left > 0 || cards.children.length === 0;
  }

  // The cards' order of names: a card that has no key goes last.
  function before(a, b) {
    if (a.kitOrder === undefined) return false;
    return b.kitOrder === undefined || a.kitOrder < b.kitOrder;
  }
  const byName = function (a, b) { return before(a, b) ? -1 : before(b, a) ? 1 : 0; };

  // In the cards' order: by the key of its name that the worker gives (kit/session/gallery_card.h),
  // as `replay gallery` orders them; a card that has none goes last.
  function place(card) {
    const name = card.dataset.session;
    // A file given again replaces its card.
    for (const c of Array.from(cards.children)) {
      if (c.dataset.session === name) c.remove();
    }
    let next = null;
    if (card.kitOrder !== undefined) {
      for (const c of cards.children) {
        if (before(card, c)) {
          next = c;
          break;
        }
      }
    }
    cards.insertBefore(card, next);
    // Each card's place in the order of names, which the view's other orders break ties by and
    // come back to (gallery_view.js), also while it shows them in another.
    Array.from(cards.children).sort(byName).forEach(function (c, i) { c.dataset.order = i; });
  }

  // «Таблица»: the class's table as `replay results` writes it for the same files, a row a card
  // in the order of names; the rows are the module's.
  function downloadTable() {
    const rows = Array.from(cards.children).filter(function (c) { return c.kitRow !== undefined; }).sort(byName);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([tableStart].concat(rows.map(function (c) { return c.kitRow; })),
      { type: 'text/csv;charset=utf-8' }));
    link.download = 'results.csv';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function span(className, text) {
    const s = document.createElement('span');
    s.className = className;
    s.textContent = text;
    return s;
  }

  async function pngOf(indices) {
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 480;
    const ctx = canvas.getContext('2d');
    const image = ctx.createImageData(640, 480);
    KitPalette.paint(indices, image.data);
    ctx.putImageData(image, 0, 0);
    return new Promise(function (resolve) { canvas.toBlob(resolve, 'image/png'); });
  }

  async function makeCard(name, bytes, answer) {
    const card = document.createElement('figure');
    card.className = 'card';
    card.dataset.session = name;
    const caption = document.createElement('figcaption');
    caption.appendChild(span('name', name));
    if (answer.refusal) {
      card.dataset.refused = answer.refusal;
      caption.appendChild(span('why', answer.refusal));
      card.appendChild(caption);
      return card;
    }
    card.dataset.program = answer.program;
    card.dataset.title = answer.title;
    // What the program decided, as `replay gallery` writes it on its cards.
    card.dataset.result = answer.result;
    if (answer.variant) card.dataset.variant = answer.variant;
    card.dataset.time = answer.time;
    card.classList.add('shown');
    card.tabIndex = 0;
    card.title = 'Посмотреть, как ученик делал работу';
    const img = document.createElement('img');
    img.className = 'final';
    img.width = 640;
    img.height = 480;
    img.alt = name;
    const png = answer.png || await pngOf(answer.picture);
    img.src = URL.createObjectURL(png);
    await img.decode().catch(function () {});
    card.appendChild(img);
    const verdict = span('verdict', '');
    const mark = document.createElement('b');
    mark.className = 'mark';
    mark.textContent = answer.mark;
    verdict.appendChild(mark);
    if (answer.details) {
      verdict.appendChild(document.createTextNode(' '));
      verdict.appendChild(span('details', answer.details));
    }
    caption.appendChild(verdict);
    caption.appendChild(span('facts', answer.facts));
    card.appendChild(caption);
    const open = function () { KitPlayer.open({ name: name, facts: answer.facts, bytes: bytes, endMs: answer.endMs }); };
    card.addEventListener('click', open);
    card.addEventListener('keydown', function (e) {
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        open();
      }
    });
    return card;
  }

  function startWorker() {
    const worker = new Worker('gallery_worker.js');
    worker.busy = 0;
    worker.onmessage = function (e) { finish(e.data.id, e.data.answer); };
    // A worker that fails (out of memory, a broken download) refuses its jobs, and a new one
    // takes its place.
    worker.onerror = function (e) {
      e.preventDefault();
      console.error('A gallery worker failed: ' + e.message);
      workers.splice(workers.indexOf(worker), 1);
      worker.terminate();
      for (const [id, job] of Array.from(jobs)) {
        if (job.worker !== worker) continue;
        if (job.retried) {
          finish(id, { refusal: 'Не удалось открыть работу.' });
          continue;
        }
        // Once more as a refused card, for its place in the order.
        jobs.delete(id);
        --total;
        give(job.name, { refusal: 'Не удалось открыть работу.' }, job.generation, true);
      }
    };
    workers.push(worker);
    return worker;
  }

  async function finish(id, answer) {
    const job = jobs.get(id);
    if (!job) return;
    jobs.delete(id);
    job.worker.busy--;
    const card = await makeCard(job.name, answer.refusal ? null : job.bytes, answer);
    card.kitOrder = answer.order;
    card.kitRow = answer.row;
    if (answer.tableStart) tableStart = answer.tableStart;
    if (job.generation === generation) place(card);
    ++done;
    showProgress();
    KitGalleryView.update();
  }

  let generation = 0;  // "Убрать все" leaves the cards still being made without a place

  // A card to make: what is given is { bytes }, { bytes: null } for a file that could not be read,
  // or { refusal } for what the page refused itself.
  function give(name, given, made = generation, retried = false) {
    while (workers.length < workerCount) startWorker();
    const worker = workers.reduce(function (a, b) { return b.busy < a.busy ? b : a; });
    const id = nextId++;
    jobs.set(id, { name: name, bytes: given.bytes, worker: worker, generation: made, retried: retried });
    worker.busy++;
    worker.postMessage({ id: id, name: name, bytes: given.bytes || null, refusal: given.refusal || null });
    ++total;
    showProgress();
  }

  // Files: each read up to one byte past what a session may hold, so that the module refuses a
  // larger one as too long without the page holding all of it.
  function addFiles(files) {
    for (const file of Array.from(files)) {
      file.slice(0, KitLink.maxBytes + 1).arrayBuffer()
        .then(function (buffer) { give(file.name, { bytes: new Uint8Array(buffer) }); })
        .catch(function () { give(file.name, { bytes: null }); });
    }
  }

  async function addLinks(text) {
    for (const line of text.split('\n').map(function (l) { return l.trim(); }).filter(Boolean)) {
      const name = 'ссылка ' + (++linkCount);
      const at = line.indexOf(linkStart);
      if (at < 0) {
        give(name, { refusal: 'Это не ссылка на работу.' });
        continue;
      }
      try {
        give(name, { bytes: new TextEncoder().encode(await KitLink.unpack(line.slice(at + linkStart.length))) });
      } catch (e) {
        give(name, { refusal: KitLink.damaged });
      }
    }
  }

  picker.addEventListener('change', function () {
    addFiles(picker.files);
    picker.value = '';
  });
  document.getElementById('add-links').addEventListener('click', function () {
    addLinks(links.value);
    links.value = '';
  });
  clear.addEventListener('click', function () {
    ++generation;
    for (const img of cards.querySelectorAll('img')) {
      if (img.src.startsWith('blob:')) URL.revokeObjectURL(img.src);
    }
    cards.textContent = '';
    total = jobs.size;  // the cards still being made count, though they get no place
    done = 0;
    showProgress();
    KitGalleryView.update();
  });
  tableButton.addEventListener('click', downloadTable);
  document.addEventListener('dragover', function (e) {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    addFiles(e.dataTransfer.files);
  });

  showProgress();
  return { addFiles: addFiles, addLinks: addLinks };
})();
