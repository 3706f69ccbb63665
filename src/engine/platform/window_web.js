// A phone's screen may have three or more pixels to the CSS pixel; drawing them all costs more
// frame time than it shows. SDL sizes the canvas by the page's pixel ratio, so the page reports
// at most twice its CSS pixels.
(function () {
  var maxRatio = 2;
  var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  if (!own || !own.get) return;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: function () {
      return Math.min(own.get.call(window), maxRatio);
    },
  });
})();
