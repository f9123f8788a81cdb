// A session as the fragment of a link and back: deflate-raw compressed (CompressionStream), then
// base64url. A link comes from outside, so unpacking checks everything and stops at the size a
// session may have, however small the link that claims more.
'use strict';

var KitLink = (function () {
  // The native reader's bound on a session (kMaxScriptBytes); the build holds the two equal.
  const maxBytes = 16 * 1024 * 1024;
  // The longest link such a session can pack to: deflate's worst case (zlib's deflateBound), as
  // base64url. Anything longer is refused before a byte of it is inflated.
  const maxPayload = Math.ceil((maxBytes + (maxBytes >> 12) + (maxBytes >> 14) + (maxBytes >> 25) + 7) * 4 / 3);
  // The decompressor inflates each piece it is given whole: a piece of this size grows to at most
  // about a thousand times as much before the bound is looked at.
  const sliceBytes = 1024;
  const supported = typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';

  function toBase64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Error('not base64url');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - text.length % 4) % 4));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function pack(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return toBase64url(new Uint8Array(await new Response(stream).arrayBuffer()));
  }

  // The text, or an error: too long, not base64url, not a whole deflate stream, too large, or not
  // UTF-8. The packed bytes go in by slices, each only once the last is inflated, so that the
  // inflated text stops at the bound however far the link would take it.
  async function unpack(payload) {
    if (payload.length > maxPayload) throw new Error('a link longer than any session packs to');
    const packed = fromBase64url(payload);
    const inflate = new DecompressionStream('deflate-raw');
    const writer = inflate.writable.getWriter();
    const reader = inflate.readable.getReader();
    const feeding = (async function () {
      for (let at = 0; at < packed.length; at += sliceBytes) await writer.write(packed.subarray(at, at + sliceBytes));
      await writer.close();
    })();
    feeding.catch(function () {});  // a broken stream is the reader's error
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > maxBytes) {
        reader.cancel().catch(function () {});
        throw new Error('more than ' + maxBytes + ' bytes');
      }
      parts.push(value);
    }
    await feeding;
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const p of parts) {
      bytes.set(p, at);
      at += p.length;
    }
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  }

  // What the learner is told of a link that unpack refuses.
  const damaged = 'Ссылка испорчена или обрезана, открыть работу по ней нельзя.';

  return { supported: supported, maxBytes: maxBytes, maxPayload: maxPayload, damaged: damaged, pack: pack, unpack: unpack };
})();
