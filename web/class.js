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
  const linkStart = '#session=';

  // As many workers as the computer has cores to spare: a card is one program's run at full speed.
  const workerCount = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
  const workers = [];
  const jobs = new Map();  // id -> { name, bytes, worker }
  let nextId = 1, linkCount = 0, total = 0, done = 0;

  // The order of the cards: by name, runs of digits by their value (pupil2 before pupil10), as
  // `replay gallery` orders them.
  function before(a, b) {
    let i = 0, j = 0;
    const digit = function (c) { return c >= '0' && c <= '9'; };
    while (i < a.length && j < b.length) {
      if (digit(a[i]) && digit(b[j])) {
        while (a[i] === '0') ++i;
        while (b[j] === '0') ++j;
        let ei = i, ej = j;
        while (ei < a.length && digit(a[ei])) ++ei;
        while (ej < b.length && digit(b[ej])) ++ej;
        if (ei - i !== ej - j) return ei - i < ej - j;
        const x = a.slice(i, ei), y = b.slice(j, ej);
        if (x !== y) return x < y;
        i = ei;
        j = ej;
      } else {
        if (a[i] !== b[j]) return utf8Before(a[i], b[j]);
        ++i;
        ++j;
      }
    }
    if (a.length - i !== b.length - j) return a.length - i < b.length - j;
    return utf8Before(a, b);
  }
  // Text in the order of its UTF-8 bytes (code points), not of its UTF-16 units.
  function utf8Before(x, y) {
    const p = Array.from(x), q = Array.from(y);
    for (let k = 0; k < Math.min(p.length, q.length); ++k) {
      if (p[k] !== q[k]) return p[k].codePointAt(0) < q[k].codePointAt(0);
    }
    return p.length < q.length;
  }

  function showProgress() {
    const left = total - done;
    progress.hidden = left === 0;
    progress.textContent = 'Открываю работы: ' + done + ' из ' + total;
    clear.disabled = cards.children.length === 0;
  }

  function place(card) {
    const name = card.dataset.session;
    // A file given again replaces its card.
    for (const c of Array.from(cards.children)) {
      if (c.dataset.session === name) c.remove();
    }
    let next = null;
    for (const c of cards.children) {
      if (before(name, c.dataset.session)) {
        next = c;
        break;
      }
    }
    cards.insertBefore(card, next);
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

  function refused(name, why) {
    return makeCard(name, null, { refusal: why });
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
      for (const [id, job] of jobs) {
        if (job.worker === worker) finish(id, { refusal: 'Не удалось открыть работу.' });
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
    if (job.generation === generation) place(card);
    ++done;
    showProgress();
    KitGalleryView.update();
  }

  let generation = 0;  // "Убрать все" leaves the cards still being made without a place

  function give(name, bytes) {
    while (workers.length < workerCount) startWorker();
    const worker = workers.reduce(function (a, b) { return b.busy < a.busy ? b : a; });
    const id = nextId++;
    jobs.set(id, { name: name, bytes: bytes, worker: worker, generation: generation });
    worker.busy++;
    worker.postMessage({ id: id, bytes: bytes });
    ++total;
    showProgress();
  }

  async function addRefused(name, why) {
    ++total;
    const card = await refused(name, why);
    place(card);
    ++done;
    showProgress();
    KitGalleryView.update();
  }

  // Files: each read up to one byte past what a session may hold, so that the module refuses a
  // larger one as too long without the page holding all of it.
  function addFiles(files) {
    for (const file of Array.from(files).sort(function (a, b) { return before(a.name, b.name) ? -1 : 1; })) {
      file.slice(0, KitLink.maxBytes + 1).arrayBuffer()
        .then(function (buffer) { give(file.name, new Uint8Array(buffer)); })
        .catch(function () { addRefused(file.name, 'Не удалось прочитать файл.'); });
    }
  }

  async function addLinks(text) {
    for (const line of text.split('\n').map(function (l) { return l.trim(); }).filter(Boolean)) {
      const name = 'ссылка ' + (++linkCount);
      const at = line.indexOf(linkStart);
      if (at < 0) {
        addRefused(name, 'Это не ссылка на работу.');
        continue;
      }
      try {
        give(name, new TextEncoder().encode(await KitLink.unpack(line.slice(at + linkStart.length))));
      } catch (e) {
        addRefused(name, KitLink.damaged);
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
  document.addEventListener('dragover', function (e) {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    addFiles(e.dataTransfer.files);
  });

  showProgress();
  return { addFiles: addFiles, addLinks: addLinks, before: before };
})();
