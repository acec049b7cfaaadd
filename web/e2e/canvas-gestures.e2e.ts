import { describe, expect, test } from 'vitest';
import { useDistSuite } from './support/suite';
import { clickAt, drag, makeDoc, node, openDoc, screen, storedDoc, undo } from './support/canvasPage';

const suite = useDistSuite();

const open = (id: string, parts: Record<string, unknown>) => openDoc(suite.chrome.context, suite.server.url, makeDoc(id, parts));

describe('moving and resizing nodes', () => {
  test('a 3-unit drag moves nothing; a 5-unit drag snaps and is one undo step', async () => {
    const id = 'g-move';
    const page = await open(id, { nodes: { a: node('Alpha', 0, 0) } });
    await drag(page, [[75, 40], [78, 40]]);
    expect((await storedDoc(page, id)).nodes.a).toMatchObject({ x: 0, y: 0 });
    await drag(page, [[75, 40], [80, 40], [120, 40], [80, 40]]);
    expect((await storedDoc(page, id)).nodes.a).toMatchObject({ x: 8, y: 0 });
    await undo(page);
    expect((await storedDoc(page, id)).nodes.a).toMatchObject({ x: 0, y: 0 });
    await undo(page);
    expect((await storedDoc(page, id)).nodes.a).toMatchObject({ x: 0, y: 0 });
    await page.close();
  });

  test('a multi-selection moved by the pointer from 0 to 20 moves by 24 and keeps grid offsets', async () => {
    const id = 'g-multi';
    const page = await open(id, { nodes: { c: node('Gamma', 13, 0), f: node('Foxtrot', -100, 200) } });
    await clickAt(page, 80, 50, { modifiers: ['Shift'] });
    await clickAt(page, -20, 250, { modifiers: ['Shift'] });
    await drag(page, [[0, 250], [10, 250], [20, 250]]);
    const d = await storedDoc(page, id);
    expect([d.nodes.c.x, d.nodes.f.x]).toEqual([37, -76]);
    await page.close();
  });

  test('select all mounts only the nodes near the view; a multi drag carries every node and keeps the pressed one held off screen', async () => {
    const id = 'g-select-all';
    const nodes: Record<string, unknown> = {};
    const edges: Record<string, unknown> = {};
    for (let i = 0; i < 900; i++) {
      nodes[`n${i}`] = node(`N${i}`, (i % 30) * 240, Math.floor(i / 30) * 180);
      if (i % 30 !== 29) edges[`e${i}`] = { from: `n${i}`, fromSide: 'right', to: `n${i + 1}`, toSide: 'left' };
    }
    const page = await open(id, { nodes, edges });
    await clickAt(page, 200, 140);
    await page.keyboard.press('Control+a');
    await page.waitForTimeout(100);
    const mounted = await page.locator('g.node').count();
    expect(mounted).toBeGreaterThan(0);
    expect(mounted).toBeLessThan(300);
    // Each selected edge that is drawn shows its two end handles; the others none.
    const handles = await page.locator('circle.edge-endpoint').count();
    expect(handles).toBe(2 * (await page.locator('g.edge').count()));
    // Pressed on N0, the pointer goes far past the canvas's left side and comes back 48 units right of
    // where it started: the drag ends there only if N0's view stayed mounted to hold the pointer.
    const start = await screen(page, 75, 50);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x - 60, start.y, { steps: 2 });
    await page.mouse.move(start.x - 1400, start.y, { steps: 4 });
    await page.waitForTimeout(50);
    const back = await screen(page, 75 + 48, 50);
    await page.mouse.move(back.x, back.y, { steps: 4 });
    await page.mouse.up();
    const d = await storedDoc(page, id);
    expect([d.nodes.n0.x, d.nodes.n899.x, d.nodes.n899.y]).toEqual([48, 29 * 240 + 48, 29 * 180]);
    await undo(page);
    expect((await storedDoc(page, id)).nodes.n0.x).toBe(0);
    await page.close();
  });

  test.each([
    [[152, 104], { w: 152, h: 104 }],
    [[20, 10], { w: 48, h: 40 }],
    [[900, 900], { w: 480, h: 340 }],
  ])('resizing to %j stores %j', async ([w, h], size) => {
    const id = `g-resize-${w}`;
    const page = await open(id, { nodes: { a: node('Alpha', 0, 0, { w: 200, h: 120 }) } });
    await clickAt(page, 100, 20);
    await drag(page, [[200, 120], [180, 110], [w, h]]);
    const a = (await storedDoc(page, id)).nodes.a;
    expect({ w: a.w, h: a.h }).toEqual({ w: size.w, h: size.h });
    await page.close();
  });
});

describe('boxes', () => {
  const parts = {
    nodes: { e: node('Echo', 80, 80) },
    boxes: { k: { x: 0, y: 0, w: 400, h: 300, label: 'Zone' } },
  };

  test('a plain drag moves the frame alone; an Alt drag carries the nodes inside', async () => {
    const id = 'g-box';
    const page = await open(id, parts);
    await drag(page, [[300, 250], [340, 250], [380, 250]]);
    let d = await storedDoc(page, id);
    expect([d.boxes.k.x, d.nodes.e.x]).toEqual([80, 80]);
    await drag(page, [[380, 250], [420, 250], [460, 250]], { modifiers: ['Alt'] });
    d = await storedDoc(page, id);
    expect([d.boxes.k.x, d.nodes.e.x]).toEqual([160, 160]);
    await page.close();
  });
});

describe('edge bends', () => {
  const parts = {
    nodes: { a: node('Alpha', 0, 0), b: node('Beta', 500, 0) },
    edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left', points: [{ x: 320, y: 200 }] } },
  };

  test('a press 10 units from a bend drags it; 20 units away inserts one, each one step', async () => {
    const id = 'g-bend';
    const page = await open(id, parts);
    // The route runs (174,50) → (320,50) → (320,200): select it on its vertical leg first.
    await clickAt(page, 320, 120);
    await drag(page, [[320, 190], [330, 230], [336, 240]]);
    let d = await storedDoc(page, id);
    expect(d.edges.e.points).toEqual([{ x: 336, y: 240 }]);
    await drag(page, [[336, 140], [336, 150]]);
    d = await storedDoc(page, id);
    // Inserted on the nearest segment of the straight anchor-bend-anchor line, not of the drawn route.
    expect(d.edges.e.points).toEqual([{ x: 336, y: 240 }, { x: 336, y: 152 }]);
    await undo(page);
    d = await storedDoc(page, id);
    expect(d.edges.e.points).toEqual([{ x: 336, y: 240 }]);
    await page.close();
  });
});

describe('marquee, connections and drops', () => {
  const parts = { nodes: { a: node('Alpha', 0, 0), b: node('Beta', 300, 0) } };

  test('a marquee 100 × 3 selects what it crosses; a node it only touches stays out', async () => {
    const page = await open('g-marquee', parts);
    await drag(page, [[-50, 40], [50, 43]]);
    expect(await page.locator('g.node.node-selected').count()).toBe(1);
    await clickAt(page, 250, 300);
    expect(await page.locator('g.node.node-selected').count()).toBe(0);
    await drag(page, [[200, 40], [300, 60]]);
    expect(await page.locator('g.node.node-selected').count()).toBe(0);
    await page.close();
  });

  test('a connection dragged from a port ends on the hovered node', async () => {
    const id = 'g-connect';
    const page = await open(id, parts);
    const p = await screen(page, 75, 50);
    await page.mouse.move(p.x, p.y);
    await drag(page, [[150, 50], [250, 50], [310, 40], [305, 45]]);
    const d = await storedDoc(page, id);
    const edges = Object.values(d.edges) as any[];
    expect(edges).toHaveLength(1);
    expect(edges[0]).toMatchObject({ from: 'a', to: 'b', fromSide: 'right', toSide: 'left' });
    await page.close();
  });

  test('a drop of "server|API" at (400, 300) lands centred at (325, 250); data without "|" adds nothing', async () => {
    const id = 'g-drop';
    const page = await open(id, parts);
    const drop = async (data: string) => {
      const s = await screen(page, 400, 300);
      await page.evaluate(
        ({ x, y, data }) => {
          const dt = new DataTransfer();
          dt.setData('application/pellorn', data);
          const svg = document.querySelector('svg.canvas')!;
          svg.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, clientX: x, clientY: y, dataTransfer: dt }));
          svg.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, clientX: x, clientY: y, dataTransfer: dt }));
        },
        { ...s, data },
      );
    };
    await drop('server');
    await drop('server|API');
    const nodes = Object.values((await storedDoc(page, id)).nodes) as any[];
    expect(nodes).toHaveLength(3);
    expect(nodes.find((n) => n.label === 'API')).toMatchObject({ type: 'server', x: 325, y: 250 });
    await page.close();
  });

  test('a right drag pans without a menu; a right click opens the canvas menu', async () => {
    const page = await open('g-pan', parts);
    const before = await screen(page, 0, 0);
    const start = await screen(page, 200, 300);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down({ button: 'right' });
    await page.mouse.move(start.x + 30, start.y + 10, { steps: 3 });
    await page.mouse.move(start.x + 60, start.y + 20, { steps: 3 });
    await page.mouse.up({ button: 'right' });
    const after = await screen(page, 0, 0);
    expect([Math.round(after.x - before.x), Math.round(after.y - before.y)]).toEqual([60, 20]);
    expect(await page.locator('.ctx-menu').count()).toBe(0);
    await clickAt(page, 200, 300, { button: 'right' });
    expect(await page.locator('.ctx-menu .ctx-item').allTextContents()).toEqual([
      'Add note here',
      'Add box here',
      'Copy entire diagram (2 items)',
      'Fit view',
    ]);
    await page.close();
  });
});

describe('the view', () => {
  test('a pan shows the picture moved at once, and it stays in place when redrawn at rest', async () => {
    const page = await open('g-view-rest', { nodes: { a: node('Alpha', 0, 0), b: node('Beta', 500, 200) } });
    const box = () => page.locator('g.node').nth(1).boundingBox();
    const before = (await box())!;
    const start = await screen(page, 300, 400);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down({ button: 'middle' });
    await page.mouse.move(start.x - 90, start.y - 40, { steps: 3 });
    const moving = (await box())!;
    await page.mouse.up({ button: 'middle' });
    await page.waitForTimeout(400);
    const rested = (await box())!;
    expect([Math.round(moving.x - before.x), Math.round(moving.y - before.y)]).toEqual([-90, -40]);
    expect([Math.round(rested.x - before.x), Math.round(rested.y - before.y)]).toEqual([-90, -40]);
    expect(await page.evaluate(() => document.querySelector<SVGSVGElement>('svg.canvas')!.style.transform)).toBe('');
    // Points map through the rested view as through the moving one: a click lands on Beta.
    await clickAt(page, 575, 240);
    expect(await page.locator('g.node-selected').count()).toBe(1);
    await page.close();
  });

  test('while the view pans, slowly or in long jumps, every node it shows is drawn in that frame', async () => {
    // 900 nodes, far more than a window holds; a frame sees the view as the live transform puts it.
    const nodes: Record<string, unknown> = {};
    for (let i = 0; i < 900; i++) nodes[`n${i}`] = node(`N${i}`, (i % 30) * 240, Math.floor(i / 30) * 180);
    const page = await open('g-view-cull', { nodes });
    // Each move is checked in the first frame after it: what that frame shows against what is mounted.
    await page.evaluate(() => {
      const seen: { visible: { x: number; y: number; w: number; h: number }; labels: string[] }[] = [];
      (window as unknown as { seenFrames: typeof seen }).seenFrames = seen;
      const svg = document.querySelector<SVGSVGElement>('svg.canvas')!;
      const num = (t: string | null) => (t ?? '').match(/-?\d*\.?\d+(?:e[-+]?\d+)?/g)?.map(Number) ?? [];
      window.addEventListener(
        'pointermove',
        () =>
          requestAnimationFrame(() => {
            const [gx, gy, gz] = num(svg.querySelector(':scope > g')!.getAttribute('transform'));
            const [tx = 0, ty = 0, k = 1] = num(svg.style.transform);
            const z = k * gz;
            const r = svg.parentElement!.getBoundingClientRect();
            const visible = { x: -(tx + k * gx) / z, y: -(ty + k * gy) / z, w: r.width / z, h: r.height / z };
            seen.push({ visible, labels: [...svg.querySelectorAll('.node-label')].map((t) => t.textContent ?? '') });
          }),
        true,
      );
    });
    const start = await screen(page, 600, 400);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down({ button: 'middle' });
    let at = { ...start };
    for (const [dx, dy, times] of [[-30, -15, 60], [600, 0, 3], [0, -500, 3], [25, 25, 30]]) {
      for (let i = 0; i < times; i++) {
        at = { x: at.x + dx, y: at.y + dy };
        await page.mouse.move(at.x, at.y);
      }
    }
    await page.mouse.up({ button: 'middle' });
    await page.waitForTimeout(100);
    const frames = await page.evaluate(() => (window as unknown as { seenFrames: { visible: { x: number; y: number; w: number; h: number }; labels: string[] }[] }).seenFrames);
    expect(frames.length).toBeGreaterThan(90);
    const missing = frames.flatMap(({ visible: v, labels }) => {
      const drawn = new Set(labels);
      return Array.from({ length: 900 }, (_, i) => i)
        .filter((i) => {
          const x = (i % 30) * 240;
          const y = Math.floor(i / 30) * 180;
          return x + 150 > v.x && x < v.x + v.w && y + 100 > v.y && y < v.y + v.h && !drawn.has(`N${i}`);
        })
        .map((i) => `N${i}`);
    });
    expect(missing).toEqual([]);
    await page.close();
  });

  test('a wheel zoom scales the painted picture at once and redraws it at the new scale at rest', async () => {
    const page = await open('g-view-zoom', { nodes: { a: node('Alpha', 0, 0), b: node('Beta', 500, 200) } });
    const at = await screen(page, 250, 100);
    // Dispatched in the page, so the transform is read in the same task as the wheel step.
    const transform = await page.evaluate(({ x, y }) => {
      const svg = document.querySelector<SVGSVGElement>('svg.canvas')!;
      svg.dispatchEvent(new WheelEvent('wheel', { deltaY: -100, clientX: x, clientY: y, bubbles: true, cancelable: true }));
      return svg.style.transform;
    }, at);
    const zoomed = (await page.locator('g.node').nth(1).boundingBox())!;
    await page.waitForTimeout(400);
    const rested = (await page.locator('g.node').nth(1).boundingBox())!;
    expect(transform).toMatch(/^translate\(.*\) scale\(1\.\d+\)$/);
    for (const k of ['x', 'y', 'width', 'height'] as const) expect(Math.abs(rested[k] - zoomed[k])).toBeLessThan(1);
    expect(await page.evaluate(() => document.querySelector<SVGSVGElement>('svg.canvas')!.style.transform)).toBe('');
    await page.close();
  });
});

describe('presses the items do not take', () => {
  const parts = {
    nodes: { a: node('Alpha', 0, 0), b: node('Beta', 500, 0) },
    edges: { e: { from: 'a', to: 'b', fromSide: 'right', toSide: 'left', label: 'calls', points: [{ x: 320, y: 200 }] } },
  };
  const menuItems = (page: import('playwright-core').Page) => page.locator('.ctx-menu .ctx-item').allTextContents();

  test('a right click on an edge label opens the edge menu and leaves no pan running', async () => {
    const page = await open('g-label-right', parts);
    // The orthogonal route's midpoint, where the label sits, lies on the vertical leg at x 320.
    const label = await page.locator('.edge-label-group').boundingBox();
    const cx = label!.x + label!.width / 2;
    const cy = label!.y + label!.height / 2;
    await page.mouse.click(cx, cy, { button: 'right' });
    expect((await menuItems(page)).slice(0, 3)).toEqual(['Copy', 'Cut', 'Edit label']);
    await page.keyboard.press('Escape');
    const before = await screen(page, 0, 0);
    await page.mouse.move(cx + 80, cy + 60, { steps: 4 });
    const after = await screen(page, 0, 0);
    expect([after.x - before.x, after.y - before.y]).toEqual([0, 0]);
    await clickAt(page, 200, 400, { button: 'right' });
    expect(await menuItems(page)).toContain('Add note here');
    await page.close();
  });

  test('a double-click on a bend handle removes that bend as one undo step', async () => {
    const id = 'g-bend-dbl';
    // No label: it would sit on the bend, at the route's midpoint.
    const page = await open(id, { ...parts, edges: { e: { ...parts.edges.e, label: undefined } } });
    await clickAt(page, 320, 150);
    const handle = await screen(page, 320, 200);
    await page.mouse.dblclick(handle.x, handle.y);
    let d = await storedDoc(page, id);
    expect(d.edges.e).not.toHaveProperty('points');
    expect(await page.locator('.rename-input').count()).toBe(0);
    await undo(page);
    d = await storedDoc(page, id);
    expect(d.edges.e.points).toEqual([{ x: 320, y: 200 }]);
    await page.close();
  });

  test('after a middle-button pan or a Space pan the next right click still opens the canvas menu', async () => {
    const page = await open('g-pan-menu', parts);
    await drag(page, [[200, 400], [240, 420], [260, 430]], { button: 'middle' });
    await clickAt(page, 200, 400, { button: 'right' });
    expect(await menuItems(page)).toContain('Add note here');
    await page.keyboard.press('Escape');
    await page.keyboard.down('Space');
    await drag(page, [[200, 400], [240, 420], [260, 430]]);
    await page.keyboard.up('Space');
    await clickAt(page, 200, 400, { button: 'right' });
    expect(await menuItems(page)).toContain('Add note here');
    await page.close();
  });

  test('Space released while the window has lost focus no longer turns left drags into pans', async () => {
    const page = await open('g-space-blur', parts);
    await page.keyboard.down('Space');
    // The key-up goes to the window that took the focus: this one only sees its blur.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    const before = await screen(page, 0, 0);
    await drag(page, [[-50, 40], [100, 60]]);
    const after = await screen(page, 0, 0);
    expect([after.x - before.x, after.y - before.y]).toEqual([0, 0]);
    expect(await page.locator('g.node.node-selected').count()).toBe(1);
    await page.close();
  });
});

describe('fit', () => {
  test('F frames nodes, boxes and notes alike, as the image export crops them', async () => {
    const page = await open('g-fit', {
      nodes: { a: node('Alpha', 0, 0) },
      boxes: { k: { x: 900, y: 600, w: 480, h: 300, label: 'Zone' } },
      texts: { t: { x: -700, y: -400, text: 'a note far away' } },
    });
    await page.locator('svg.canvas').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('f');
    await page.waitForTimeout(100);
    const stage = (await page.locator('svg.canvas').boundingBox())!;
    for (const [x, y] of [[-700, -413], [1380, 900], [-600, -400], [900, 582]]) {
      const s = await screen(page, x, y);
      expect(s.x).toBeGreaterThanOrEqual(stage.x);
      expect(s.x).toBeLessThanOrEqual(stage.x + stage.width);
      expect(s.y).toBeGreaterThanOrEqual(stage.y);
      expect(s.y).toBeLessThanOrEqual(stage.y + stage.height);
    }
    await page.close();
  });
});

describe('node subtitles', () => {
  test('a type without a catalogue entry shows itself as the subtitle', async () => {
    const page = await open('g-subtitle', {
      nodes: { u: node('Mystery', 0, 0, { type: 'quantumbus' }), p: node('Queue', 300, 0, { type: 'aws.sqs' }), s: node('Api', 600, 0) },
    });
    expect(await page.locator('g.node .node-sub').allTextContents()).toEqual(['quantumbus', 'aws.sqs', 'Service']);
    await page.close();
  });
});

describe('re-attaching an edge end', () => {
  const parts = {
    nodes: { a: node('Alpha', 0, 0), b: node('Beta', 400, 0), c: node('Gamma', 400, 300) },
    edges: { e: { from: 'a', fromSide: 'right', to: 'b', toSide: 'left' } },
  };

  test('an end handle reached from inside its node takes the press and moves the end, one undo step', async () => {
    const id = 'g-reattach';
    const page = await open(id, parts);
    await clickAt(page, 275, 50);
    // Inside Beta its ports show; the one on its left side sits under the edge's "to" handle.
    const inside = await screen(page, 450, 50);
    await page.mouse.move(inside.x, inside.y);
    await drag(page, [[400, 50], [420, 200], [475, 310]]);
    let d = await storedDoc(page, id);
    expect(Object.keys(d.edges)).toEqual(['e']);
    expect(d.edges.e).toMatchObject({ from: 'a', to: 'c', toSide: 'top' });
    await undo(page);
    d = await storedDoc(page, id);
    expect(d.edges.e).toMatchObject({ to: 'b', toSide: 'left' });
    await page.close();
  });

  test('an end re-attached to another side of its own node changes only that side and fraction', async () => {
    const id = 'g-reattach-same';
    const page = await open(id, parts);
    await clickAt(page, 275, 50);
    await drag(page, [[400, 50], [440, 90], [475, 97]]);
    const d = await storedDoc(page, id);
    expect(d.edges.e).toEqual({ from: 'a', fromSide: 'right', to: 'b', toSide: 'bottom', toPos: 0.5 });
    await page.close();
  });
});
