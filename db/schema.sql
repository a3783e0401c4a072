-- 悦客通 美容美发版: tables of the delivered database YKTData1.mdb (SQLite).
--
-- Conventions kept by every table:
--   * id INTEGER PRIMARY KEY AUTOINCREMENT comes first. The program never writes it, and lists
--     are ordered by it, so id order is the order of entry.
--   * DEC4 is a decimal with four places stored as an INTEGER scaled by 10^4
--     (12.5 is stored as 125000, a discount factor of 1 as 10000). The program recognises money,
--     prices, quantities, discount factors, points, rates and balances by this declared type,
--     so it is used for exactly those columns and for nothing else.
--   * Dates are TEXT 'yyyy-mm-dd' and are compared as text. Birthdays (kh.csrq) are TEXT 'yyyymmdd'
--     and are matched on their last four characters.
--   * Flags hold Chinese words as TEXT.
--   * There are no foreign keys: documents copy the names and codes they refer to, and keep them
--     when the master row is renamed or deleted.
--   * Nothing is NULL: text defaults to '' and numbers to 0, so a like-filter sees every row.

-- Shop information and print settings. Exactly one row, delivered with the database.
CREATE TABLE danwei (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mczc TEXT NOT NULL DEFAULT '',   -- 店铺名称
    mcdy TEXT NOT NULL DEFAULT '',   -- 打印抬头
    lxr TEXT NOT NULL DEFAULT '',    -- 负责人
    dh TEXT NOT NULL DEFAULT '',     -- 电话
    cz TEXT NOT NULL DEFAULT '',     -- 传真
    dz TEXT NOT NULL DEFAULT '',     -- 地址
    bz1 TEXT NOT NULL DEFAULT '',    -- 备注1
    bz2 TEXT NOT NULL DEFAULT '',    -- 备注2
    dybz1 TEXT NOT NULL DEFAULT '',  -- 销售单据脚注（上行）
    dybz2 TEXT NOT NULL DEFAULT '',  -- 销售单据脚注（下行）
    dybz3 TEXT NOT NULL DEFAULT '',  -- 销售小票脚注（上行）
    dybz4 TEXT NOT NULL DEFAULT '',  -- 销售小票脚注（下行）
    dy TEXT NOT NULL DEFAULT '',     -- 打印机设置: 并口小票 / USB口小票1 / USB口小票2 / 普通单据 / 不打印
    xpdk TEXT NOT NULL DEFAULT '',   -- 小票打印机 of the text strip: /dev/lp0, /dev/usb/lp0 or host:port ('' = /dev/lp0)
    xpdyj TEXT NOT NULL DEFAULT ''   -- printer of the 57 mm strips ('' = the system's default printer)
);

-- Operators.
CREATE TABLE yhsz (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    yhmc TEXT NOT NULL DEFAULT '',   -- 用户名称
    yhmm TEXT NOT NULL DEFAULT ''    -- 用户密码 (plain text, compared exactly)
);

-- Operator permissions: one row per permission held.
CREATE TABLE quanxian (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    yh TEXT NOT NULL DEFAULT '',     -- 操作员 (yhsz.yhmc)
    qx TEXT NOT NULL DEFAULT ''      -- 权限名称
);

-- Goods and services. An item is identified by ppgg, txm and dw together.
CREATE TABLE sp (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lb TEXT NOT NULL DEFAULT '',     -- 类别 (服务类 = service, no stock moves)
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 商品名称
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    jj DEC4 NOT NULL DEFAULT 0,      -- 采购单价
    xj DEC4 NOT NULL DEFAULT 0,      -- 销售单价
    kcsl DEC4 NOT NULL DEFAULT 0,    -- 库存数量 (may be negative)
    kcjg DEC4 NOT NULL DEFAULT 0,    -- 库存单价
    kcje DEC4 NOT NULL DEFAULT 0,    -- 库存金额
    slt DEC4 NOT NULL DEFAULT 0,     -- 数量提成 (per unit sold)
    jet DEC4 NOT NULL DEFAULT 0,     -- 金额提成 (rate on the amount sold)
    jfjs DEC4 NOT NULL DEFAULT 0,    -- 积分基数 (points per yuan)
    ms TEXT NOT NULL DEFAULT '',     -- 描述
    bz TEXT NOT NULL DEFAULT '',     -- 备注 (picture path)
    ztbj TEXT NOT NULL DEFAULT ''    -- 打折标记: 打折 / 不打折 / 未知 (empty sells like 不打折)
);

-- Goods categories.
CREATE TABLE lb (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lb TEXT NOT NULL DEFAULT ''      -- 类别
);

-- Units of measure.
CREATE TABLE dw (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dw TEXT NOT NULL DEFAULT ''      -- 计量单位
);

-- Members. Card number 0 is the walk-in customer.
CREATE TABLE kh (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bm TEXT NOT NULL DEFAULT '',         -- 会员卡号
    mm TEXT NOT NULL DEFAULT '',         -- 卡密码
    mc TEXT NOT NULL DEFAULT '',         -- 会员姓名
    xb TEXT NOT NULL DEFAULT '',         -- 性别
    dj TEXT NOT NULL DEFAULT '无卡顾客', -- 会员等级 (dj.dj)
    zk DEC4 NOT NULL DEFAULT 10000,      -- 会员折扣 (price factor, 1 = no discount)
    ye DEC4 NOT NULL DEFAULT 0,          -- 卡内余额
    zxf DEC4 NOT NULL DEFAULT 0,         -- 总消费
    zjf DEC4 NOT NULL DEFAULT 0,         -- 总积分
    csrq TEXT NOT NULL DEFAULT '',       -- 出生日期 'yyyymmdd'
    lxdh TEXT NOT NULL DEFAULT '',       -- 联系方式
    lxdz TEXT NOT NULL DEFAULT '',       -- 联系地址
    bz TEXT NOT NULL DEFAULT '',         -- 备注
    kkrq TEXT NOT NULL DEFAULT '',       -- 开卡日期 'yyyy-mm-dd'
    ztbj TEXT NOT NULL DEFAULT '可用'    -- 可用标记: 可用 / 不可用
);

-- Member levels.
CREATE TABLE dj (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dj TEXT NOT NULL DEFAULT '',         -- 等级
    zk DEC4 NOT NULL DEFAULT 10000       -- 折扣 (price factor, 0.8 = 20 % off)
);

-- Employees.
CREATE TABLE yg (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    xm TEXT NOT NULL DEFAULT '',     -- 姓名
    xb TEXT NOT NULL DEFAULT '',     -- 性别
    zw TEXT NOT NULL DEFAULT '',     -- 职务
    bm TEXT NOT NULL DEFAULT '',     -- 部门
    dh TEXT NOT NULL DEFAULT '',     -- 电话
    dz TEXT NOT NULL DEFAULT '',     -- 住址
    jbgz DEC4 NOT NULL DEFAULT 0,    -- 基本工资
    sfz TEXT NOT NULL DEFAULT '',    -- 身份证号
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Suppliers.
CREATE TABLE ghs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mc TEXT NOT NULL DEFAULT '',     -- 名称
    lxr TEXT NOT NULL DEFAULT '',    -- 联系人
    lxdh TEXT NOT NULL DEFAULT '',   -- 联系方式
    lxcz TEXT NOT NULL DEFAULT '',   -- 传真号码
    lxdz TEXT NOT NULL DEFAULT '',   -- 联系地址
    yb TEXT NOT NULL DEFAULT '',     -- 邮政编码
    yhmc TEXT NOT NULL DEFAULT '',   -- 开户银行
    yhzh TEXT NOT NULL DEFAULT '',   -- 银行帐号
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Gifts for points redemption. A gift is identified by ppgg, txm and dw together.
CREATE TABLE zp (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 赠品名称
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    sl DEC4 NOT NULL DEFAULT 0,      -- 库存数量
    jg DEC4 NOT NULL DEFAULT 0,      -- 库存单价
    je DEC4 NOT NULL DEFAULT 0,      -- 库存金额
    jfjs DEC4 NOT NULL DEFAULT 0     -- 所需积分 (per unit)
);

-- Income/expense items.
CREATE TABLE szxm (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lb TEXT NOT NULL DEFAULT '',     -- 类别: 收入 / 支出
    xm TEXT NOT NULL DEFAULT ''      -- 收支项目
);

-- Stock-change reasons.
CREATE TABLE rklx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lx TEXT NOT NULL DEFAULT ''      -- 异动原因
);

-- Consumption ticket headers.
CREATE TABLE xsglz (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shbj TEXT NOT NULL DEFAULT '',   -- 审核: 未审核 (held) / 已审核 (settled)
    dh TEXT NOT NULL DEFAULT '',     -- 单号 XS + yyyymmdd + 4-digit counter
    rq TEXT NOT NULL DEFAULT '',     -- 消费日期
    kdrq TEXT NOT NULL DEFAULT '',   -- 开单日期 (the day the number belongs to)
    hybm TEXT NOT NULL DEFAULT '',   -- 会员卡号
    hymc TEXT NOT NULL DEFAULT '',   -- 会员姓名
    hjsl DEC4 NOT NULL DEFAULT 0,    -- 合计数量
    hjje DEC4 NOT NULL DEFAULT 0,    -- 合计金额
    bcjf DEC4 NOT NULL DEFAULT 0,    -- 本次积分
    jsr TEXT NOT NULL DEFAULT '',    -- 业务员
    zhidan TEXT NOT NULL DEFAULT '', -- 操作员 (制单)
    bz TEXT NOT NULL DEFAULT '',     -- 备注
    -- What checkout took, so that un-audit gives back exactly that; 0 on held tickets. Last, in
    -- the order a version-1 file gains them by migration.
    kfk DEC4 NOT NULL DEFAULT 0,     -- 刷卡支付 (card payment)
    xjfk DEC4 NOT NULL DEFAULT 0,    -- 现金支付 (cash payment)
    yse DEC4 NOT NULL DEFAULT 0      -- 应收金额 (amount due as confirmed)
);

-- Consumption ticket lines, including those of the ticket being built.
CREATE TABLE xsglc (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dh TEXT NOT NULL DEFAULT '',     -- 单号 (xsglz.dh)
    bj TEXT NOT NULL DEFAULT '',     -- 行状态: dz (unsaved) / yz (saved) / ds (removed)
    lb TEXT NOT NULL DEFAULT '',     -- 类别
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 消费项目
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    zkbj TEXT NOT NULL DEFAULT '',   -- 打折标记 (copied from sp.ztbj)
    sl DEC4 NOT NULL DEFAULT 0,      -- 数量 (negative: return)
    yjg DEC4 NOT NULL DEFAULT 0,     -- 原价 (sp.xj)
    zk DEC4 NOT NULL DEFAULT 0,      -- 会员折扣 at pricing time
    jg DEC4 NOT NULL DEFAULT 0,      -- 单价
    je DEC4 NOT NULL DEFAULT 0,      -- 金额
    jfjs DEC4 NOT NULL DEFAULT 0,    -- 积分基数
    bcjf DEC4 NOT NULL DEFAULT 0,    -- 本行积分
    cbjg DEC4 NOT NULL DEFAULT 0,    -- 成本单价 (sp.kcjg)
    cbje DEC4 NOT NULL DEFAULT 0,    -- 成本额
    maoli DEC4 NOT NULL DEFAULT 0    -- 毛利润
);

-- Consumption details: one row per line of every settled ticket.
CREATE TABLE xsfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    dh TEXT NOT NULL DEFAULT '',     -- 单号
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    hybm TEXT NOT NULL DEFAULT '',   -- 会员卡号
    hymc TEXT NOT NULL DEFAULT '',   -- 会员姓名
    jsr TEXT NOT NULL DEFAULT '',    -- 业务员
    bz TEXT NOT NULL DEFAULT '',     -- 备注
    lb TEXT NOT NULL DEFAULT '',     -- 类别
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 消费项目
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    sl DEC4 NOT NULL DEFAULT 0,      -- 数量
    jg DEC4 NOT NULL DEFAULT 0,      -- 单价
    je DEC4 NOT NULL DEFAULT 0,      -- 金额
    cbjg DEC4 NOT NULL DEFAULT 0,    -- 成本单价
    cbje DEC4 NOT NULL DEFAULT 0,    -- 成本额
    maoli DEC4 NOT NULL DEFAULT 0    -- 毛利润
);

-- Member top-ups (negative amount: withdrawal).
CREATE TABLE czfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shbj TEXT NOT NULL DEFAULT '',   -- 审核: 已审核 / 未审核
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    hybm TEXT NOT NULL DEFAULT '',   -- 会员卡号
    hymc TEXT NOT NULL DEFAULT '',   -- 会员姓名
    je DEC4 NOT NULL DEFAULT 0,      -- 充款金额
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Points redemptions.
CREATE TABLE duihuan (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shbj TEXT NOT NULL DEFAULT '',   -- 审核: 已审核 / 未审核
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 赠品名称
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    sl DEC4 NOT NULL DEFAULT 0,      -- 数量
    jfjs DEC4 NOT NULL DEFAULT 0,    -- 扣分基数
    bcjf DEC4 NOT NULL DEFAULT 0,    -- 本次扣分
    hybm TEXT NOT NULL DEFAULT '',   -- 会员卡号
    hymc TEXT NOT NULL DEFAULT '',   -- 会员姓名
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Purchase lines (negative quantity: return to the supplier).
CREATE TABLE cgfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shbj TEXT NOT NULL DEFAULT '',   -- 审核: 已审核 / 未审核
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    ghs TEXT NOT NULL DEFAULT '',    -- 厂商
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    lb TEXT NOT NULL DEFAULT '',     -- 类别
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 商品名称
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    jg DEC4 NOT NULL DEFAULT 0,      -- 单价
    sl DEC4 NOT NULL DEFAULT 0,      -- 数量
    je DEC4 NOT NULL DEFAULT 0,      -- 金额
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Stock changes (negative quantity lowers the stock).
CREATE TABLE rkfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shbj TEXT NOT NULL DEFAULT '',   -- 审核: 已审核 / 未审核
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    lx TEXT NOT NULL DEFAULT '',     -- 类型 (异动原因)
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    lb TEXT NOT NULL DEFAULT '',     -- 类别
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 商品名称
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    jg DEC4 NOT NULL DEFAULT 0,      -- 单价 (sp.kcjg)
    sl DEC4 NOT NULL DEFAULT 0,      -- 数量
    je DEC4 NOT NULL DEFAULT 0,      -- 金额
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Payables: what the shop owes suppliers.
CREATE TABLE yffx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kdrq TEXT NOT NULL DEFAULT '',   -- 开单日期 (numbering only)
    dh TEXT NOT NULL DEFAULT '',     -- 单号 YF + yyyymmdd + 4-digit counter
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    ghs TEXT NOT NULL DEFAULT '',    -- 厂商
    qk DEC4 NOT NULL DEFAULT 0,      -- 应付金额 (outstanding)
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Receivables: what customers owe the shop.
CREATE TABLE ysfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    kdrq TEXT NOT NULL DEFAULT '',   -- 开单日期 (numbering only)
    dh TEXT NOT NULL DEFAULT '',     -- 单号 YS... or the ticket's XS...
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    hybm TEXT NOT NULL DEFAULT '',   -- 会员卡号
    hymc TEXT NOT NULL DEFAULT '',   -- 会员姓名
    qk DEC4 NOT NULL DEFAULT 0,      -- 应收金额 (outstanding)
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Payments to suppliers against payables.
CREATE TABLE fkfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shbj TEXT NOT NULL DEFAULT '',   -- 审核: 已审核 / 未审核
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    ghs TEXT NOT NULL DEFAULT '',    -- 厂商
    dh TEXT NOT NULL DEFAULT '',     -- 欠款单号 (yffx.dh)
    je DEC4 NOT NULL DEFAULT 0,      -- 付款金额
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Receipts from customers against receivables.
CREATE TABLE skfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    shbj TEXT NOT NULL DEFAULT '',   -- 审核: 已审核 / 未审核
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    hybm TEXT NOT NULL DEFAULT '',   -- 会员卡号
    hymc TEXT NOT NULL DEFAULT '',   -- 会员姓名
    dh TEXT NOT NULL DEFAULT '',     -- 欠款单号 (ysfx.dh)
    je DEC4 NOT NULL DEFAULT 0,      -- 收款金额
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Other income and expense.
CREATE TABLE szfx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    rq TEXT NOT NULL DEFAULT '',     -- 日期
    lb TEXT NOT NULL DEFAULT '',     -- 类别: 收入 / 支出
    xm TEXT NOT NULL DEFAULT '',     -- 项目
    se DEC4 NOT NULL DEFAULT 0,      -- 收入额
    ze DEC4 NOT NULL DEFAULT 0,      -- 支出额
    jsr TEXT NOT NULL DEFAULT '',    -- 经办人
    bz TEXT NOT NULL DEFAULT ''      -- 备注
);

-- Sales statistics result. Statistics are computed on demand, so nothing writes this table.
-- It is kept, shaped like the result, only to be emptied by the clearing.
CREATE TABLE xstj1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fenzu TEXT NOT NULL DEFAULT '',  -- 分组
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 商品名称
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    zsl DEC4 NOT NULL DEFAULT 0,     -- 数量
    zje DEC4 NOT NULL DEFAULT 0,     -- 金额
    zcb DEC4 NOT NULL DEFAULT 0,     -- 成本额
    zmaoli DEC4 NOT NULL DEFAULT 0   -- 毛利润
);

-- Employee commission result, kept like xstj1.
CREATE TABLE xstj2 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    yuangong TEXT NOT NULL DEFAULT '', -- 员工
    sltc DEC4 NOT NULL DEFAULT 0,      -- 销售提成额
    jetc DEC4 NOT NULL DEFAULT 0,      -- 金额提成额
    ztc DEC4 NOT NULL DEFAULT 0        -- 总提成额
);

-- Purchase statistics result, kept like xstj1.
CREATE TABLE cgtj1 (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    fenzu TEXT NOT NULL DEFAULT '',  -- 分组
    txm TEXT NOT NULL DEFAULT '',    -- 编码
    ppgg TEXT NOT NULL DEFAULT '',   -- 商品名称
    dw TEXT NOT NULL DEFAULT '',     -- 单位
    zsl DEC4 NOT NULL DEFAULT 0,     -- 数量
    zje DEC4 NOT NULL DEFAULT 0      -- 金额
);

-- Lookups by key that the screens make. The numbers of tickets and debts are unique (ux_): a
-- second counter can never store a number again. A file made before these indexes gains them when
-- it is opened, unless it already holds a number twice (then it keeps the plain idx_ index).
CREATE INDEX idx_yhsz_yhmc ON yhsz(yhmc);
CREATE INDEX idx_quanxian_yh_qx ON quanxian(yh, qx);
CREATE INDEX idx_sp_txm ON sp(txm);
CREATE INDEX idx_sp_ppgg_txm_dw ON sp(ppgg, txm, dw);
CREATE INDEX idx_sp_lb ON sp(lb);
CREATE INDEX idx_lb_lb ON lb(lb);
CREATE INDEX idx_dw_dw ON dw(dw);
CREATE INDEX idx_kh_bm ON kh(bm);
CREATE INDEX idx_dj_dj ON dj(dj);
CREATE INDEX idx_yg_xm ON yg(xm);
CREATE INDEX idx_ghs_mc ON ghs(mc);
CREATE INDEX idx_zp_ppgg_txm_dw ON zp(ppgg, txm, dw);
CREATE INDEX idx_zp_txm ON zp(txm);
CREATE INDEX idx_szxm_lb_xm ON szxm(lb, xm);
CREATE INDEX idx_rklx_lx ON rklx(lx);
CREATE UNIQUE INDEX ux_xsglz_dh ON xsglz(dh);
CREATE INDEX idx_xsglz_rq ON xsglz(rq);
CREATE INDEX idx_xsglz_kdrq ON xsglz(kdrq);
CREATE INDEX idx_xsglc_dh_bj ON xsglc(dh, bj);
CREATE INDEX idx_xsfx_dh ON xsfx(dh);
CREATE INDEX idx_xsfx_rq ON xsfx(rq);
CREATE INDEX idx_xsfx_txm_ppgg_dw ON xsfx(txm, ppgg, dw);
CREATE INDEX idx_czfx_rq ON czfx(rq);
CREATE INDEX idx_duihuan_rq ON duihuan(rq);
CREATE INDEX idx_cgfx_rq ON cgfx(rq);
CREATE INDEX idx_rkfx_rq ON rkfx(rq);
CREATE UNIQUE INDEX ux_yffx_dh ON yffx(dh);
CREATE INDEX idx_yffx_rq ON yffx(rq);
CREATE INDEX idx_yffx_kdrq ON yffx(kdrq);
CREATE UNIQUE INDEX ux_ysfx_dh ON ysfx(dh);
CREATE INDEX idx_ysfx_rq ON ysfx(rq);
CREATE INDEX idx_ysfx_kdrq ON ysfx(kdrq);
CREATE INDEX idx_fkfx_dh ON fkfx(dh);
CREATE INDEX idx_fkfx_rq ON fkfx(rq);
CREATE INDEX idx_skfx_dh ON skfx(dh);
CREATE INDEX idx_skfx_rq ON skfx(rq);
CREATE INDEX idx_szfx_rq ON szfx(rq);
