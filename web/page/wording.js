// The page's own words beside the window's, which the core hands over with each outcome.

// The line under the sheets of a press that was laid out.
export function sheetsLine(documents) {
  return `${documents} 枚の用紙を印刷します。`;
}

// The seed of a press, and how to make the same sheets again.
export function seedLine(seed) {
  return `シード ${seed}（?seed=${seed} で同じ用紙をもう一度つくれます）`;
}
