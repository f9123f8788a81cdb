// A session as the fragment of a link and back: deflate-raw compressed (CompressionStream), then
// base64url. A link comes from outside, so unpacking checks everything and stops at the size a
// session may have, however small the link that claims more.
'use strict';

var KitLink = (function () {
  const maxBytes = 16 * 1024 * 1024;  // as the native reader of sessions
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

  // The text, or an error: not base64url, not a whole deflate stream, too large, or not UTF-8.
  async function unpack(payload) {
    const reader = new Blob([fromBase64url(payload)]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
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

  return { supported: supported, maxBytes: maxBytes, damaged: damaged, pack: pack, unpack: unpack };
})();
