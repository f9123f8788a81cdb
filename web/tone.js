// The program's tone: a WebAudio square wave. A browser starts audio only after the user has done
// something, so it starts at the first key, click or tap, with the tone sounding then.
'use strict';

var KitTone = (function () {
  let audio = null, osc = null, gain = null, hzNow = 0;

  // hz, or silence at 0.
  function sound(hz) {
    hzNow = hz;
    if (!osc) return;
    const t = audio.currentTime;
    if (hz > 0) osc.frequency.setValueAtTime(hz, t);
    gain.gain.setValueAtTime(hz > 0 ? 0.08 : 0, t);
  }

  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume().catch(function () {});
      return;
    }
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      audio = new Ctx();
      osc = audio.createOscillator();
      osc.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      osc.connect(gain).connect(audio.destination);
      osc.start();
      if (hzNow) sound(hzNow);
    } catch (e) {
      audio = null;  // no audio: the tone stays silent and nothing else changes
    }
  }

  // Browsers let audio start on these gestures only.
  for (const type of ['mousedown', 'pointerup', 'touchend']) document.addEventListener(type, startAudio, true);
  window.addEventListener('keydown', function (e) { if (e.isTrusted) startAudio(); }, true);

  return { sound: sound };
})();
