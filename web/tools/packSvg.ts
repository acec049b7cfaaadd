// Turns a complete SVG document (vendor artwork or one of our stand-ins) into a pack icon fragment:
// scaled into the icon's view box, with every id, id reference, class and style selector prefixed by
// the icon key, and with scripts, event attributes and external references removed. Runs at build
// time only; its output is committed as bundled constants.

interface XmlElement {
  name: string;
  attrs: Array<[string, string]>;
  children: XmlNode[];
}
type XmlNode = XmlElement | { text: string };

const isElement = (n: XmlNode): n is XmlElement => 'name' in n;

/** A small parser for well-formed SVG: elements, attributes, text, CDATA; skips comments and prologs. */
export function parseXml(source: string): XmlElement {
  const root: XmlElement = { name: '#root', attrs: [], children: [] };
  const stack: XmlElement[] = [root];
  let i = 0;
  const top = () => stack[stack.length - 1];
  while (i < source.length) {
    if (source.startsWith('<!--', i)) {
      const end = source.indexOf('-->', i);
      if (end < 0) throw new Error('unterminated comment');
      i = end + 3;
    } else if (source.startsWith('<![CDATA[', i)) {
      const end = source.indexOf(']]>', i);
      if (end < 0) throw new Error('unterminated CDATA');
      top().children.push({ text: escapeText(source.slice(i + 9, end)) });
      i = end + 3;
    } else if (source.startsWith('<?', i) || source.startsWith('<!', i)) {
      const end = source.indexOf('>', i);
      if (end < 0) throw new Error('unterminated declaration');
      i = end + 1;
    } else if (source.startsWith('</', i)) {
      const end = source.indexOf('>', i);
      const name = source.slice(i + 2, end).trim();
      const open = stack.pop();
      if (!open || open.name !== name) throw new Error(`mismatched </${name}>`);
      i = end + 1;
    } else if (source[i] === '<') {
      const m = /^<([\w:.-]+)/.exec(source.slice(i));
      if (!m) throw new Error(`bad tag at ${i}`);
      const el: XmlElement = { name: m[1], attrs: [], children: [] };
      i += m[0].length;
      const attrRe = /\s*([\w:.-]+)\s*=\s*("([^"]*)"|'([^']*)')/y;
      for (;;) {
        attrRe.lastIndex = i;
        const a = attrRe.exec(source);
        if (!a) break;
        el.attrs.push([a[1], a[3] ?? a[4]]);
        i = attrRe.lastIndex;
      }
      while (/\s/.test(source[i] ?? '')) i++;
      top().children.push(el);
      if (source.startsWith('/>', i)) i += 2;
      else if (source[i] === '>') {
        i += 1;
        stack.push(el);
      } else throw new Error(`bad attribute in <${el.name}>`);
    } else {
      const end = source.indexOf('<', i);
      const text = source.slice(i, end < 0 ? source.length : end);
      if (text.trim() !== '') top().children.push({ text });
      i = end < 0 ? source.length : end;
    }
  }
  if (stack.length !== 1) throw new Error(`unclosed <${top().name}>`);
  return root;
}

function escapeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

const localName = (name: string) => name.slice(name.indexOf(':') + 1).toLowerCase();

// Elements that run code or pull in other documents have no place in an icon.
const DROPPED_ELEMENTS = new Set([
  'script', 'foreignobject', 'iframe', 'object', 'embed', 'audio', 'video', 'image', 'a',
  'animate', 'set', 'animatetransform', 'animatemotion', 'metadata', 'title', 'desc',
]);

function isExternalUrl(value: string): boolean {
  // Any url(...) that does not point at a fragment of this document.
  return /url\(\s*(?!['"]?#)/i.test(value);
}

function prefixRefs(value: string, prefix: string): string {
  return value.replace(/url\(\s*(['"]?)#([^'")\s]+)\1\s*\)/g, (_m, q: string, id: string) => `url(${q}#${prefix}${id}${q})`);
}

/** Rewrites a style sheet so that its rules select only prefixed classes and ids. */
export function prefixStyleSheet(css: string, prefix: string): string {
  const out: string[] = [];
  const body = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const ruleRe = /([^{}]+)\{([^{}]*)\}/g;
  for (let m = ruleRe.exec(body); m; m = ruleRe.exec(body)) {
    if (m[1].trim().startsWith('@')) continue;
    const selectors = m[1]
      .split(',')
      .map((s) => s.trim())
      .filter((s) => /^([.#][A-Za-z_][\w-]*)+(\s+([.#][A-Za-z_][\w-]*)+)*$/.test(s))
      .map((s) => s.replace(/([.#])([A-Za-z_][\w-]*)/g, `$1${prefix}$2`));
    const decls = m[2]
      .split(';')
      .map((d) => d.trim())
      .filter((d) => d !== '' && !isExternalUrl(d) && !/expression\s*\(|@import|behavior\s*:/i.test(d))
      .map((d) => prefixRefs(d, prefix));
    if (selectors.length > 0 && decls.length > 0) out.push(`${selectors.join(',')}{${decls.join(';')}}`);
  }
  return out.join('');
}

function transformElement(el: XmlElement, prefix: string): XmlElement | undefined {
  const name = localName(el.name);
  if (DROPPED_ELEMENTS.has(name)) return undefined;
  const attrs: Array<[string, string]> = [];
  for (const [rawName, value] of el.attrs) {
    const attr = rawName.toLowerCase();
    if (attr.startsWith('on') || attr.startsWith('xmlns') || attr === 'xml:base') continue;
    if (attr === 'href' || attr === 'xlink:href') {
      if (!value.startsWith('#')) continue;
      attrs.push(['href', `#${prefix}${value.slice(1)}`]);
      continue;
    }
    if (attr === 'id') attrs.push(['id', prefix + value]);
    else if (attr === 'class')
      attrs.push(['class', value.split(/\s+/).filter(Boolean).map((c) => prefix + c).join(' ')]);
    else if (attr === 'style') {
      const decls = value
        .split(';')
        .map((d) => d.trim())
        .filter((d) => d !== '' && !isExternalUrl(d))
        .map((d) => prefixRefs(d, prefix));
      if (decls.length > 0) attrs.push(['style', decls.join(';')]);
    } else if (isExternalUrl(value)) continue;
    else attrs.push([rawName, prefixRefs(value, prefix)]);
  }
  const children: XmlNode[] = [];
  for (const child of el.children) {
    if (!isElement(child)) {
      children.push(name === 'style' ? { text: prefixStyleSheet(child.text, prefix) } : child);
      continue;
    }
    const t = transformElement(child, prefix);
    if (t) children.push(t);
  }
  return { name: el.name, attrs, children };
}

function serialize(node: XmlNode): string {
  if (!isElement(node)) return node.text;
  const attrs = node.attrs.map(([k, v]) => ` ${k}="${v.replace(/"/g, '&quot;')}"`).join('');
  if (node.children.length === 0) return `<${node.name}${attrs}/>`;
  return `<${node.name}${attrs}>${node.children.map(serialize).join('')}</${node.name}>`;
}

export function parseViewBox(vb: string): [number, number, number, number] {
  const parts = vb.trim().split(/[\s,]+/).map(Number);
  if (parts.length !== 4 || parts.some((n) => !Number.isFinite(n)) || parts[2] <= 0 || parts[3] <= 0)
    throw new Error(`bad viewBox "${vb}"`);
  return parts as [number, number, number, number];
}

const num = (n: number) => String(Math.round(n * 1000) / 1000);

/** The prefix that every id and class of an icon's artwork carries: "aws.ec2" → "aws_ec2_". */
export function artPrefix(key: string): string {
  return `${key.replace(/\./g, '_')}_`;
}

/**
 * Converts a complete SVG document into the fragment of icon `key`, fitted (aspect kept, centred)
 * into the target view box `vb`.
 */
export function convertPackSvg(source: string, key: string, vb: string): string {
  const root = parseXml(source).children.find(isElement);
  if (!root || localName(root.name) !== 'svg') throw new Error(`${key}: not an SVG document`);
  const attr = (n: string) => root.attrs.find(([k]) => k === n)?.[1];
  const srcBox = attr('viewBox') ?? `0 0 ${parseFloat(attr('width') ?? '0')} ${parseFloat(attr('height') ?? '0')}`;
  const [sx, sy, sw, sh] = parseViewBox(srcBox);
  const [tx, ty, tw, th] = parseViewBox(vb);
  const scale = Math.min(tw / sw, th / sh);
  const dx = tx + (tw - sw * scale) / 2 - sx * scale;
  const dy = ty + (th - sh * scale) / 2 - sy * scale;
  const prefix = artPrefix(key);
  const body = transformElement({ name: 'g', attrs: [], children: root.children }, prefix)!;
  const inner = body.children.map(serialize).join('');
  const identity = Math.abs(scale - 1) < 1e-9 && Math.abs(dx) < 1e-9 && Math.abs(dy) < 1e-9;
  if (identity) return inner;
  const translate = Math.abs(dx) < 1e-9 && Math.abs(dy) < 1e-9 ? '' : `translate(${num(dx)} ${num(dy)})`;
  const scaling = Math.abs(scale - 1) < 1e-9 ? '' : `scale(${num(scale)})`;
  return `<g transform="${[translate, scaling].filter(Boolean).join(' ')}">${inner}</g>`;
}
