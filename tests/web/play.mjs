// Playing the page as a player does: its state and nodes, and the tutorial's gestures that more
// than one test file needs.

export const kHeldPieceLift = 250;  // canvas units a held piece floats above the finger

export async function waitFor(page, what, predicate, timeout = 15000) {
  const start = Date.now();
  for (;;) {
    const state = await page.evaluate(() => window.tenfold.state());
    if (predicate(state)) return state;
    if (Date.now() - start > timeout)
      throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(state)}`);
    await page.waitForTimeout(50);
  }
}

export const node = (page, path) => page.evaluate((p) => window.tenfold.node(p), path);

// Tutorial steps 2 to 5 by touch, from step 2 on the board; resolves to the state of the fresh
// game that follows.
export async function playTutorialFromStepTwo(phone) {
  const page = phone.page;
  const dropAt = async (point, steps = 20) => {
    const piece = await node(page, 'Shapes/Shape2');
    await phone.touchDrag(piece, {x: point.x, y: point.y + kHeldPieceLift * piece.cssPerUnit},
                          steps);
  };
  const midpoint = async (a, b) => {
    const [p, q] = [await node(page, a), await node(page, b)];
    return {x: (p.x + q.x) / 2, y: (p.y + q.y) / 2};
  };
  for (const step of [2, 3]) {
    await page.waitForTimeout(600);
    await dropAt(await midpoint('Square44', 'Square55'));
    await waitFor(page, `step ${step + 1}`, (s) => s.tutorialStep === step + 1, 5000);
  }
  // Step 4: the rotate button, then one turn of the piece (the first tap turns it), then the
  // upright bar lies across cells 43 to 46.
  await page.waitForTimeout(600);
  await phone.touchTap(await node(page, 'RotateButton'));
  await page.waitForTimeout(300);
  await phone.touchTap(await node(page, 'Shapes/Shape2'));
  await page.waitForTimeout(300);
  const row = await midpoint('Square44', 'Square45');
  await dropAt({x: row.x, y: (await node(page, 'Square43')).y});
  await waitFor(page, 'step 5', (s) => s.tutorialStep === 5, 5000);
  // Step 5: the piece goes to the hold frame, and the tutorial ends with a new game.
  await page.waitForTimeout(600);
  await dropAt(await node(page, 'FrameStorageShape'));
  return waitFor(page, 'the end of the tutorial',
                 (s) => s.tutorialDone && s.scene === 'Game' && !s.loading, 8000);
}

// Drops the first tray piece on the middle of an empty board; resolves to the state once it is
// there, or null when it never landed.
export async function placeFreePiece(phone) {
  const page = phone.page;
  // Any piece fits the middle of an empty board; a piece an even number of cells wide or high
  // sits half a cell off it.
  await page.waitForTimeout(1000);
  const middle = await node(page, 'Grid');
  const pitch = (await node(page, 'Square1')).x - (await node(page, 'Square0')).x;
  for (const [dx, dy] of [[0, 0], [0.5, 0], [0, 0.5], [0.5, 0.5]]) {
    const piece = await node(page, 'Shapes/Shape1');
    await phone.touchDrag(piece, {x: middle.x + dx * pitch,
                                  y: middle.y + dy * pitch + kHeldPieceLift * piece.cssPerUnit});
    const placed = await waitFor(page, 'the free piece on the board', (s) => s.filledCells > 0, 1500)
                       .then((s) => s, () => null);
    if (placed) return placed;
    await page.waitForTimeout(500);  // the piece flies back to the tray
  }
  return null;
}
