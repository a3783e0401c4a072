#pragma once
// Sorting a grid by a click on a column title (DataGrid): the first click on a column sorts
// ascending, the next one descending, then ascending again; another column starts ascending. The
// rows already read are sorted in memory (no new query; texts in pinyin order, numbers by value)
// and the clicked title turns bold; rebuilding the list drops the sort.
class GridModel;

namespace GridSort {

// One click on the title of column `section` of the grid's model. Nothing while the dataset is
// closed or for a section the model does not have.
void titleClicked(GridModel &model, int section);

}  // namespace GridSort
