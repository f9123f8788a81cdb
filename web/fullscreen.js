// The browser's full screen, switched by the bar's button and by Alt+Enter, as the window does.
'use strict';

(function () {
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  document.getElementById('fullscreen').addEventListener('click', function (e) {
    toggleFullscreen();
    e.currentTarget.blur();  // Enter and Space belong to the program, not to the button
  });
  // After the page's own listener (page.js), before the program's: Alt+Enter is not the program's.
  window.addEventListener('keydown', function (e) {
    if (!e.altKey || (e.code !== 'Enter' && e.code !== 'NumpadEnter')) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) toggleFullscreen();
  }, true);
})();
