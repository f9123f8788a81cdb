// A package for a learning platform, assembled in the browser from the site's own files: the
// manifest is the build's template (scorm/packages.json, made by web/scorm/package.py) filled as
// the build fills it, and the zip holds the same files under the same names, stored as they are.
'use strict';

var KitScormPackage = (function () {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // A zip of members [{ name, bytes }] in their order, stored, all dated 1980-01-01 00:00 as the
  // build's are; names are the site's, plain ASCII.
  const date = (1 << 5) | 1;
  function zip(members) {
    const parts = [];
    const central = [];
    let offset = 0;
    for (const m of members) {
      const name = new TextEncoder().encode(m.name);
      const crc = crc32(m.bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);
      local.setUint16(12, date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, m.bytes.length, true);
      local.setUint32(22, m.bytes.length, true);
      local.setUint16(26, name.length, true);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, 0x031e, true);
      entry.setUint16(6, 10, true);
      entry.setUint16(14, date, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, m.bytes.length, true);
      entry.setUint32(24, m.bytes.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(38, 0o100644 * 65536, true);
      entry.setUint32(42, offset, true);
      parts.push(new Uint8Array(local.buffer), name, m.bytes);
      central.push(new Uint8Array(entry.buffer), name);
      offset += 30 + name.length + m.bytes.length;
    }
    let size = 0;
    for (const c of central) size += c.length;
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, members.length, true);
    end.setUint16(10, members.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    const all = parts.concat(central, [new Uint8Array(end.buffer)]);
    const out = new Uint8Array(offset + size + 22);
    let at = 0;
    for (const p of all) {
      out.set(p, at);
      at += p.length;
    }
    return out;
  }

  function escape(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  }
  function fill(template, values, quote) {
    return template.replace(/@([A-Z]+)@/g, function (_, key) { return quote(values[key]); });
  }
  const same = function (text) { return text; };

  // The values a program's template is filled with ('all': the package of all of them), with a
  // choice ('task' or 'variant') and its number built in, and the zip's name's part for it.
  function values(described, program, choice, number) {
    if (program === 'all') return { values: { IDENTIFIER: 'executors', TITLE: described.all.title, ITEM: '', QUERY: '' }, part: '' };
    const title = described.programs[program].title;
    if (!choice) return { values: { IDENTIFIER: 'executors-' + program, TITLE: title, ITEM: title, QUERY: '' }, part: '' };
    const pattern = described.choices[choice];
    const task = described.programs[program].tasks.find(function (t) { return String(t[0]) === String(number); });
    const given = { N: String(number), NAME: task ? task[2] : '' };
    const item = fill(pattern.title, given, same);
    const part = fill(pattern.name, given, same);
    return {
      values: { IDENTIFIER: 'executors-' + program + part, TITLE: fill(described.packageTitle, { PROGRAM: title, ITEM: item }, same),
        ITEM: item, QUERY: fill(pattern.query, given, same) },
      part: part,
    };
  }

  // { name, bytes } of the package; read(file) gives a file of the site's bytes (a promise).
  async function make(described, program, edition, choice, number, read) {
    const what = program === 'all' ? described.all : described.programs[program];
    const chosen = values(described, program, choice, number);
    const members = [{ name: described.manifest, bytes: new TextEncoder().encode(fill(what.manifest[edition], chosen.values, escape)) }];
    for (const file of what.files) members.push({ name: file, bytes: await read(file) });
    const name = fill(described.zipName, { PACKAGE: program, CHOICE: chosen.part, EDITION: edition.replace('.', '') }, same);
    return { name: name, bytes: zip(members) };
  }

  return { crc32: crc32, zip: zip, make: make };
})();

if (typeof module !== 'undefined') module.exports = KitScormPackage;
