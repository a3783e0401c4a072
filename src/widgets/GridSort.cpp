/*
 * Toggles the dataset's sort on a title click: when the sort is already "field ASC" it becomes
 * "field DESC", otherwise "field ASC", and the model then bolds that title.
 */
#include "widgets/GridSort.h"

#include "widgets/GridModel.h"

void GridSort::titleClicked(GridModel &model, int section)
{
    Dataset &ds = model.dataset();
    if (!ds.isActive() || section < 0 || section >= model.columns().size())
        return;
    const QString field = model.columns().at(section).field;
    const QString ascending = field + QStringLiteral(" ASC");
    ds.setSort(ds.sort() != ascending ? ascending : field + QStringLiteral(" DESC"));
    model.setSortedColumn(section);
}
