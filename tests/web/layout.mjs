// Where a screen template puts a widget on the 720x1280 logical screen (origin bottom-left),
// assuming the panel and its parents fill the screen, as in the lobby.
import { readFileSync } from "node:fs";

export const kLogical = { width: 720, height: 1280 };

function rectTransform(node) {
  const rect = (node.components || []).find((c) => c.type === "RectTransform") || {};
  return {
    anchorMin: rect.anchorMin || [0.5, 0.5],
    anchorMax: rect.anchorMax || [0.5, 0.5],
    sizeDelta: rect.sizeDelta || [0, 0],
    anchoredPosition: rect.anchoredPosition || [0, 0],
    pivot: rect.pivot || [0.5, 0.5],
  };
}

// The rect of the node at `path` ("SafeArea/group1/m_Btn_play") as {x, y, width, height}.
export function widgetRect(templateFile, path) {
  let node = JSON.parse(readFileSync(templateFile, "utf8"));
  let rect = { x: 0, y: 0, width: kLogical.width, height: kLogical.height };
  const chain = [node];
  for (const name of path.split("/")) {
    node = (node.children || []).find((child) => child.name === name);
    if (!node) throw new Error(`${templateFile} has no ${path}`);
    chain.push(node);
  }
  for (const step of chain) {
    const t = rectTransform(step);
    const size = [0, 1].map(
      (i) => (t.anchorMax[i] - t.anchorMin[i]) * [rect.width, rect.height][i] + t.sizeDelta[i],
    );
    const reference = [0, 1].map(
      (i) =>
        [rect.x, rect.y][i] +
        [rect.width, rect.height][i] *
          (t.anchorMin[i] + (t.anchorMax[i] - t.anchorMin[i]) * t.pivot[i]),
    );
    const min = [0, 1].map((i) => reference[i] + t.anchoredPosition[i] - size[i] * t.pivot[i]);
    rect = { x: min[0], y: min[1], width: size[0], height: size[1] };
  }
  return rect;
}

export function centre(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}
