// A 320x200 PNG enlarged to 960x720, as a 4:3 VGA screen shows it (nearest neighbour).
//   node preview.mjs IN.png OUT.png
import { createCanvas, loadImage } from '@napi-rs/canvas';
import { writeFileSync } from 'node:fs';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node preview.mjs IN.png OUT.png');
  process.exit(2);
}
const image = await loadImage(input);
const canvas = createCanvas(960, 720);
const ctx = canvas.getContext('2d');
ctx.imageSmoothingEnabled = false;
ctx.drawImage(image, 0, 0, 960, 720);
writeFileSync(output, canvas.toBuffer('image/png'));
