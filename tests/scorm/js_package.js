// node js_package.js PACKAGE_JS DESCRIPTION SITE OUT_DIR PROGRAM EDITION [CHOICE NUMBER]: the package
// the index's form would download, made by the page's own code from the site's files, written to
// OUT_DIR under the name the form gives it (which it prints).
'use strict';
const fs = require('fs');
const path = require('path');

const [packageJs, description, site, out, program, edition, choice, number] = process.argv.slice(2);
const KitScormPackage = require(path.resolve(packageJs));
const described = JSON.parse(fs.readFileSync(description, 'utf8'));
const read = function (file) { return Promise.resolve(new Uint8Array(fs.readFileSync(path.join(site, file)))); };
KitScormPackage.make(described, program, edition, choice || null, number || '', read).then(function (made) {
  fs.writeFileSync(path.join(out, made.name), made.bytes);
  console.log(made.name);
}).catch(function (e) {
  console.error(String(e));
  process.exit(1);
});
