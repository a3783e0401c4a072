-- Built-in rows of a new database. DEC4 values are scaled by 10^4 (10000 = 1).

-- The one shop row: the program only ever edits it.
INSERT INTO danwei (mczc, mcdy, lxr, dh, cz, dz, bz1, bz2, dybz1, dybz2, dybz3, dybz4, dy)
VALUES ('悦客通美容美发店', '悦客通美容美发店', '', '', '', '', '', '',
        '谢谢惠顾，欢迎再次光临！', '', '谢谢惠顾，欢迎再次光临！', '', '不打印');

-- The administrator with its initial password and every permission, in the order the main window reads them.
INSERT INTO yhsz (yhmc, yhmm) VALUES ('系统管理员', '888888');
INSERT INTO quanxian (yh, qx) VALUES ('系统管理员', '系统设置');
INSERT INTO quanxian (yh, qx) VALUES ('系统管理员', '基本资料');
INSERT INTO quanxian (yh, qx) VALUES ('系统管理员', '采购管理');
INSERT INTO quanxian (yh, qx) VALUES ('系统管理员', '消费管理');
INSERT INTO quanxian (yh, qx) VALUES ('系统管理员', '财务管理');
INSERT INTO quanxian (yh, qx) VALUES ('系统管理员', '库存归零');
INSERT INTO quanxian (yh, qx) VALUES ('系统管理员', '显示库存价格');

-- The level of customers without a card: no discount, and its members earn no points.
INSERT INTO dj (dj, zk) VALUES ('无卡顾客', 10000);

-- The walk-in customer every new ticket starts with. Its name must not be empty, or holding
-- and checking out a walk-in ticket would be refused for want of a member.
INSERT INTO kh (bm, mm, mc, xb, dj, zk, ye, zxf, zjf, csrq, lxdh, lxdz, bz, kkrq, ztbj)
VALUES ('0', '', '无卡顾客', '', '无卡顾客', 10000, 0, 0, 0, '', '', '', '', '', '可用');

-- The category of services, whose items never move stock.
INSERT INTO lb (lb) VALUES ('服务类');
