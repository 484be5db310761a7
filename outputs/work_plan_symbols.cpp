#include "outputs/work_plan_symbols.h"

#include <algorithm>

namespace {

// Shapes that stay apart at 3 mm in black on white, in the order they are handed out. All of
// them are in the DejaVu fonts the program installs.
const QString kShapes = QStringLiteral("●○■□▲△▼▽◆◇★☆♠♣♥♦✚✖◐◑◒◓▣▦▩◉◎⊕⊗⊞⊠◢◣◤◥✿❖⬢⬡♪☀⚑");
// Letters and digits without the ones that read as others (I l 1, O o 0).
const QString kLetters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
const QString kGreek = QStringLiteral("αβγδεζηθκλμξπρσφχψωΓΔΘΛΞΠΣΦΨΩ");
const QString kCapitals = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
const QString kSeconds = QStringLiteral("23456789abcdefghijkmnpqrstuvwxyz");

}  // namespace

QString WorkPlanSymbol(int k)
{
    k = std::max(0, k);
    for (const QString* singles : {&kShapes, &kLetters, &kGreek}) {
        if (k < singles->size()) return singles->mid(k, 1);
        k -= static_cast<int>(singles->size());
    }
    const int pairs = static_cast<int>(kCapitals.size() * kSeconds.size());
    const int round = k / pairs;  // beyond 768 pairs (never with 1025 tiles), a number follows
    k %= pairs;
    QString symbol = kCapitals.mid(k / kSeconds.size(), 1) + kSeconds.mid(k % kSeconds.size(), 1);
    if (round > 0) symbol += QString::number(round);
    return symbol;
}

std::map<int, QString> WorkPlanSymbols(const std::vector<TCountID>& totals)
{
    std::vector<TCountID> order = totals;
    std::stable_sort(order.begin(), order.end(), [](const TCountID& a, const TCountID& b) {
        return a.Count != b.Count ? a.Count > b.Count : a.ID < b.ID;
    });
    std::map<int, QString> symbols;
    for (size_t k = 0; k < order.size(); ++k) symbols[order[k].ID] = WorkPlanSymbol(static_cast<int>(k));
    return symbols;
}
