// Reads every barcode in the picture files named on the command line with
// zxing-wasm (zxing-cpp 2.x built for WebAssembly) and prints one line per
// symbol: its format, then its bytes in hex. Exit 0 when every file was read.
//
//   node read_symbols.mjs NODE_PREFIX FILE...
//
// NODE_PREFIX is the folder that npm installed zxing-wasm into; its wasm
// file is loaded from there, never fetched.
import { readFile } from "node:fs/promises";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [prefix, ...files] = process.argv.slice(2);
const modules = path.join(prefix, "node_modules", "zxing-wasm");
const { readBarcodes, prepareZXingModule } = await import(
  pathToFileURL(path.join(modules, "dist", "es", "reader", "index.js")).href
);
const wasm = await readFile(path.join(modules, "dist", "reader", "zxing_reader.wasm"));
prepareZXingModule({ overrides: { wasmBinary: wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength) }, fireImmediately: true });

for (const file of files) {
  const bytes = await readFile(file);
  const results = await readBarcodes(new Blob([bytes]), { formats: ["rMQRCode", "MicroQRCode", "QRCode"], tryHarder: true });
  for (const r of results) {
    if (r.isValid)
      console.log(`${file} ${r.format} ${Buffer.from(r.bytes).toString("hex")}`);
  }
}
