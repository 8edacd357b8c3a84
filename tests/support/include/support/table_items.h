// The items of the content table the magazine was built with (shell/VESK1.h's lookups).
#pragma once

#include <vector>

#include "shell/VESK1.h"

namespace support {

// The number of items of section 1..5, from the generated area<N>_tot.
inline int section_items(int section) {
    const int totals[] = {vesk::area1_tot, vesk::area2_tot, vesk::area3_tot, vesk::area4_tot, vesk::area5_tot};
    return section >= 1 && section <= 5 ? totals[section - 1] : 0;
}

// An item by section and place: what item_kind and item_number give.
struct TableItem {
    int section, item;
    int kind, number;
};

// Every item in menu order whose kind is `kind` (ITEM_ARTICLE, ...; 0 for every kind).
inline std::vector<TableItem> table_items(int kind = 0) {
    std::vector<TableItem> items;
    for (int s = 1; s <= 5; ++s)
        for (int i = 1; i <= section_items(s); ++i)
            if (kind == 0 || vesk::item_kind(s, i) == kind)
                items.push_back({s, i, vesk::item_kind(s, i), vesk::item_number(s, i)});
    return items;
}

}  // namespace support
