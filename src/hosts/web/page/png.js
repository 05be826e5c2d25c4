// PNG for the page: pictures out as 8-bit palette PNGs carrying the whole
// palette (indices kept), and PNGs in: a palette PNG whose palette is the
// program's keeps its indices; any other PNG the browser decodes, and
// every colour must be a palette colour (the lowest index with it wins).
'use strict';

var pixmoraPng = (function() {
  var SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
  var crcTable = null;

  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = (c & 1) ? (0xEDB88320 ^ (c >>> 1)) : (c >>> 1);
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  function chunk(type, data) {
    var out = new Uint8Array(12 + data.length);
    var view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (var i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
    return out;
  }

  async function through(stream, bytes) {
    var piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }

  function concat(parts) {
    var length = parts.reduce(function(sum, p) { return sum + p.length; }, 0);
    var out = new Uint8Array(length);
    var at = 0;
    parts.forEach(function(p) { out.set(p, at); at += p.length; });
    return out;
  }

  // indices: width * height palette indices, row-major; palette: 768 bytes.
  async function encode(indices, width, height, palette) {
    var header = new Uint8Array(13);
    var view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header[8] = 8;  // bits per index
    header[9] = 3;  // palette colour
    var raw = new Uint8Array((width + 1) * height);
    for (var y = 0; y < height; y++) {
      raw.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
    }
    var data = await through(new CompressionStream('deflate'), raw);
    return concat([new Uint8Array(SIGNATURE), chunk('IHDR', header), chunk('PLTE', palette),
                   chunk('IDAT', data), chunk('IEND', new Uint8Array(0))]);
  }

  function paeth(a, b, c) {
    var p = a + b - c;
    var pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
  }

  // An 8-bit palette PNG, not interlaced: its indices and palette; null
  // for any other kind.
  async function readPalettePng(bytes) {
    for (var i = 0; i < 8; i++) if (bytes[i] !== SIGNATURE[i]) throw new Error('not a PNG file');
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var at = 8, width = 0, height = 0, palette = null, idat = [];
    while (at + 8 <= bytes.length) {
      var length = view.getUint32(at);
      var type = String.fromCharCode.apply(null, bytes.subarray(at + 4, at + 8));
      var data = bytes.subarray(at + 8, at + 8 + length);
      if (type === 'IHDR') {
        width = view.getUint32(at + 8);
        height = view.getUint32(at + 12);
        if (data[8] !== 8 || data[9] !== 3 || data[12] !== 0) return null;
      } else if (type === 'PLTE') {
        palette = data;
      } else if (type === 'IDAT') {
        idat.push(data);
      } else if (type === 'IEND') {
        break;
      }
      at += 12 + length;
    }
    if (!palette || width === 0) return null;
    var raw = await through(new DecompressionStream('deflate'), concat(idat));
    var out = new Uint8Array(width * height);
    var prev = new Uint8Array(width);
    for (var y = 0; y < height; y++) {
      var filter = raw[y * (width + 1)];
      var line = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
      var row = new Uint8Array(width);
      for (var x = 0; x < width; x++) {
        var a = x > 0 ? row[x - 1] : 0, b = prev[x], c = x > 0 ? prev[x - 1] : 0;
        var add = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
        row[x] = (line[x] + add) & 0xFF;
      }
      out.set(row, y * width);
      prev = row;
    }
    return {width: width, height: height, indices: out, palette: palette};
  }

  function samePalette(a, b) {
    if (a.length < b.length) return false;
    for (var i = 0; i < b.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // Any PNG: width * height indices, row-major, for a picture of width x
  // height or an exact enlargement of one.
  async function decode(bytes, width, height, palette) {
    var scaled = function(w, h, at) {
      if (w % width !== 0 || w / width !== h / height) {
        throw new Error('the PNG is ' + w + ' x ' + h + ', not ' + width + ' x ' + height);
      }
      var scale = w / width;
      var out = new Uint8Array(width * height);
      for (var y = 0; y < height; y++)
        for (var x = 0; x < width; x++) out[y * width + x] = at(x * scale, y * scale, w);
      return out;
    };
    var png = await readPalettePng(bytes);
    if (png && samePalette(png.palette, palette)) {
      return scaled(png.width, png.height, function(x, y, w) { return png.indices[y * w + x]; });
    }
    var bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                         {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    var context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    var rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    var lookup = new Map();
    for (var i = 255; i >= 0; i--) {
      lookup.set((palette[3 * i] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i + 2], i);
    }
    return scaled(bitmap.width, bitmap.height, function(x, y, w) {
      var p = 4 * (y * w + x);
      var index = lookup.get((rgba[p] << 16) | (rgba[p + 1] << 8) | rgba[p + 2]);
      if (index === undefined) {
        throw new Error('colour ' + rgba[p] + ',' + rgba[p + 1] + ',' + rgba[p + 2] + ' at ' +
                        x + ',' + y + ' is no palette colour');
      }
      return index;
    });
  }

  return {encode: encode, decode: decode};
})();
