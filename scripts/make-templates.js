// Writes the import templates shipped in assets/数据导入模版/ and the workbooks the import tests
// read from tests/data/fixtures/. The program itself never writes .xls files; run this only when a
// template's headings change. It needs SheetJS, which is not part of the build:
//
//   mkdir -p /tmp/xlsgen && cd /tmp/xlsgen && npm install xlsx
//   NODE_PATH=/tmp/xlsgen/node_modules node scripts/make-templates.js     (from the source root)
//
// Every workbook is Excel 97-2003 (BIFF8), the format the import reads. SheetJS writes the BIFF8
// records; the compound-document container around them is written here, because FreeXL refuses a
// Workbook stream kept in the container's mini stream (SheetJS puts small workbooks there). Like
// Excel, the stream is padded to 4096 bytes so it always lives in ordinary sectors.
'use strict';
const path = require('path');
const fs = require('fs');
const XLSX = require('xlsx');

const root = path.resolve(__dirname, '..');

// The headings of each template, in the order the import maps them to the table's columns.
const templates = {
  '商品资料.xls': ['类别', '编码', '商品名称', '单位', '采购单价', '销售单价', '库存数量', '库存单价',
    '库存金额', '数量提成', '金额提成', '积分基数', '描述', '备注', '打折标记'],
  '会员资料.xls': ['会员卡号', '会员姓名', '性别', '会员等级', '会员折扣', '卡内余额', '总消费', '总积分',
    '出生日期', '联系方式', '联系地址', '备注', '开卡日期', '可用标记'],
  '厂商资料.xls': ['名称', '联系人', '联系方式', '传真号码', '联系地址', '邮政编码', '开户银行', '银行帐号', '备注'],
  '赠品资料.xls': ['编码', '赠品名称', '单位', '库存数量', '库存单价', '库存金额', '所需积分'],
};

// A compound document (version 3, 512-byte sectors) holding one stream named "Workbook":
// header, FAT, the stream, one directory sector.
function compoundDocument(stream) {
  const SEC = 512, END = 0xFFFFFFFE, FREE = 0xFFFFFFFF, FATSECT = 0xFFFFFFFD, NONE = 0xFFFFFFFF;
  const body = Buffer.alloc(Math.ceil(Math.max(stream.length, 4096) / SEC) * SEC);
  stream.copy(body);
  const streamSectors = body.length / SEC;
  let fatSectors = 1;
  while (fatSectors * (SEC / 4) < fatSectors + streamSectors + 1) fatSectors++;
  if (fatSectors > 109) throw new Error('workbook too large for a header-only FAT list');
  const fat = Buffer.alloc(fatSectors * SEC, 0xFF);
  for (let i = 0; i < fatSectors; i++) fat.writeUInt32LE(FATSECT, i * 4);
  for (let i = 0; i < streamSectors; i++)
    fat.writeUInt32LE(i + 1 < streamSectors ? fatSectors + i + 1 : END, (fatSectors + i) * 4);
  const dirSector = fatSectors + streamSectors;
  fat.writeUInt32LE(END, dirSector * 4);

  const header = Buffer.alloc(SEC);
  Buffer.from('D0CF11E0A1B11AE1', 'hex').copy(header, 0);
  header.writeUInt16LE(0x3E, 24);      // minor version
  header.writeUInt16LE(3, 26);         // major version
  header.writeUInt16LE(0xFFFE, 28);    // little-endian
  header.writeUInt16LE(9, 30);         // 512-byte sectors
  header.writeUInt16LE(6, 32);         // 64-byte mini sectors
  header.writeUInt32LE(fatSectors, 44);
  header.writeUInt32LE(dirSector, 48);
  header.writeUInt32LE(0x1000, 56);    // mini stream cut-off
  header.writeUInt32LE(END, 60);       // no mini FAT
  header.writeUInt32LE(END, 68);       // no DIFAT sectors
  for (let i = 0; i < 109; i++) header.writeUInt32LE(i < fatSectors ? i : FREE, 76 + i * 4);

  const dir = Buffer.alloc(SEC);
  const entry = (i, name, type, child, start, size) => {
    const o = i * 128;
    dir.write(name, o, 'utf16le');
    dir.writeUInt16LE(name ? (name.length + 1) * 2 : 0, o + 64);
    dir.writeUInt8(type, o + 66);
    dir.writeUInt8(name ? 1 : 0, o + 67);  // black
    dir.writeUInt32LE(NONE, o + 68);
    dir.writeUInt32LE(NONE, o + 72);
    dir.writeUInt32LE(child, o + 76);
    dir.writeUInt32LE(start, o + 116);
    dir.writeUInt32LE(size, o + 120);
  };
  entry(0, 'Root Entry', 5, 1, END, 0);
  entry(1, 'Workbook', 2, NONE, fatSectors, body.length);
  entry(2, '', 0, NONE, 0, 0);
  entry(3, '', 0, NONE, 0, 0);
  return Buffer.concat([header, fat, body, dir]);
}

// sheets: [name, rows] in workbook order. Empty text cells must be null: FreeXL stops reading a
// workbook at a zero-length text record.
function write(file, sheets) {
  const wb = XLSX.utils.book_new();
  for (const [name, rows] of sheets)
    XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(rows, { cellDates: true }), name);
  const container = XLSX.CFB.read(XLSX.write(wb, { bookType: 'biff8', type: 'buffer', cellDates: true }),
    { type: 'buffer' });
  const stream = Buffer.from(XLSX.CFB.find(container, 'Workbook').content);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, compoundDocument(stream));
  console.log('wrote', path.relative(root, file));
}

const templateDir = path.join(root, 'assets', '数据导入模版');
for (const [file, headings] of Object.entries(templates))
  write(path.join(templateDir, file), [['Sheet1', [headings]]]);

const fixtures = path.join(root, 'tests', 'data', 'fixtures');
const supplierHeadings = templates['厂商资料.xls'];
// A workbook whose first sheet has another name; a later sheet called Sheet1 must not count.
write(path.join(fixtures, 'first-sheet-not-sheet1.xls'), [
  ['供应商', [supplierHeadings, ['甲厂', '张三']]],
  ['Sheet1', [supplierHeadings, ['乙厂', '李四']]],
]);
// Values of every kind a filled-in template holds: text, codes with leading zeros, integers,
// decimals, big numbers, negative numbers, dates, empty cells and a blank row in between.
write(path.join(fixtures, 'values.xls'), [
  ['Sheet1', [
    ['编码', '商品名称', '库存数量', '销售单价', '开卡日期', '备注'],
    ['00123', '洗发水 500ml', 12, 35.5, new Date(Date.UTC(2013, 11, 31)), null],
    ['6901234567890', '护发素', -3, 0.1 + 0.2, null, '含\'引号\''],
    [6901234567891, '大数', 123456789012, 1e20, null, null],
    [],
    ['X1', '末行', 0, 1234.25, null, '末'],
  ]],
]);
const fixtures = path.join(root, 'tests', 'data', 'fixtures');
const h = (file) => templates[file];
// Suppliers: a second row with a name already in the sheet, a row without a name, a number in a
// text column and a quote in a value.
write(path.join(fixtures, 'import-suppliers.xls'), [
  ['Sheet1', [
    h('厂商资料.xls'),
    ['甲厂', '张三', '13800000000', null, '北京路1号', 100000, '工商银行', '6222020200112233445', "老客户's"],
    ['乙厂', '李四', '0571-8888888', '0571-8888889', null, null, null, null, null],
    ['甲厂', '王五', '13900000000', null, null, null, null, null, '同名'],
    [null, '无名氏', '13700000000', null, null, null, null, null, null],
  ]],
]);
// Members: the walk-in card "0" that every database holds, numbers as numbers and as text, an
// empty number cell, a date cell.
write(path.join(fixtures, 'import-members.xls'), [
  ['Sheet1', [
    h('会员资料.xls'),
    ['0', '散客', null, '无卡顾客', 1, 0, 0, 0, null, null, null, null, null, '可用'],
    [1001, '王小姐', '女', '金卡', 0.8, 100.5, null, 12, '19900101', '13900000000', '解放路8号', null,
      new Date(Date.UTC(2013, 11, 31)), '可用'],
    ['1002', '李先生', '男', '银卡', '0.9', '50', 20, 0, '19851231', null, null, '老会员', '2014-01-02', '不可用'],
  ]],
]);
// Goods: the columns in another order than the template's.
const goodsHeadings = h('商品资料.xls').slice().reverse();
const goodsRow = (values) => goodsHeadings.map((heading) => values[heading] ?? null);
const shampoo = { 类别: '洗护类', 编码: '00123', 商品名称: '洗发水 500ml', 单位: '瓶', 采购单价: 20, 销售单价: 35.5,
  库存数量: 12, 库存单价: 20, 库存金额: 240, 数量提成: 1, 金额提成: 0.05, 积分基数: 1, 描述: '去屑', 打折标记: '打折' };
const haircut = { 类别: '服务类', 编码: 'F001', 商品名称: '剪发', 单位: '次', 销售单价: 30, 数量提成: 2, 积分基数: 1,
  打折标记: '不打折' };
write(path.join(fixtures, 'import-goods.xls'), [
  ['Sheet1', [goodsHeadings, goodsRow(shampoo), goodsRow(haircut)]],
]);
// Goods whose second row has a price that is not a number.
write(path.join(fixtures, 'import-goods-bad-price.xls'), [
  ['Sheet1', [goodsHeadings, goodsRow(shampoo), goodsRow({ ...haircut, 销售单价: '面议' })]],
]);
