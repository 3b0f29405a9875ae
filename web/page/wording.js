// The page's words for what a count-button press ended in, as the window words them.

// What a category's picture shows, without its remarks: "0.□ + 0.□ = 0.□".
export function showsOf(category) {
  const remark = category.shows.indexOf(' (');
  return remark < 0 ? category.shows : category.shows.slice(0, remark);
}

// The message of a refused run, or nothing for one that was laid out. `outcome` is the core's.
export function refusalMessage(category, outcome) {
  const shows = showsOf(category);
  switch (outcome.refusal) {
    case 'none':
      return null;
    case 'no-problems':
      return category.row === 'division'
        ? `「${shows}」では条件に合う問題が一つもできなかったので、何も印刷しませんでした。\n` +
          '小数÷小数の制限を減らしてみてください。'
        : `「${shows}」では問題が一つもできなかったので、何も印刷しませんでした。`;
    case 'nothing-routed':
      return '問題の種類が決まっていないので、何も印刷しませんでした。';
    case 'needs-portrait':
      return '足し算・引き算の筆算と横書の用紙は、縦向きの用紙にしか印刷できません。\n' +
             '用紙の向きを縦にしてください。何も印刷しませんでした。';
    case 'page-too-small':
      return `用紙が小さすぎて、この用紙は印刷できません（${outcome.page.width}×${outcome.page.height} ドット）。\n` +
             '大きな用紙を選んでください。何も印刷しませんでした。';
    case 'unsound':
      return 'この用紙では、問題や答えの字が重なったり用紙からはみ出したりするので、印刷できません。\n' +
             '用紙の大きさか向きを変えるか、1枚の問題数を変えてみてください。何も印刷しませんでした。';
  }
  return '印刷できませんでした。';
}

export const noSheetsMessage = '枚数が0なので、何も印刷しませんでした。';
export const readyHint = '問題の種類の下の数（1枚の問題数）を押すと印刷します。';
