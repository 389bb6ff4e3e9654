<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ComparisonNotes</name>
    <message>
        <source>各尺规按来货码单所列的原始尺寸（长、径及其单位）计算，没有码单的行以本单所存的长、径为检尺值；国标材积为本单所存材积（国标检尺）。</source>
        <translation>Every scale measures the sizes as the packing list gives them (length and diameter with their units); lines without a packing row take the stored length and diameter; the GB volumes are those stored with the order (national check sizes).</translation>
    </message>
    <message>
        <source>来货材积（%1）与按%2计算的同一单位的材积 %3 相比。</source>
        <translation>The declared volume (%1) is compared with the volume in the same unit by %2: %3.</translation>
    </message>
    <message>
        <source>各尺规均以本单所存的长、径为检尺值计算；国标材积为本单所存材积。</source>
        <translation>Every scale takes the stored length and diameter of this order as measured; the GB volumes are those stored with the order.</translation>
    </message>
    <message>
        <source>霍普斯（四分围）法的中围按圆木周长（π×径）计。</source>
        <translation>Hoppus (quarter girth): the mid girth is taken as the girth of a round log (π × diameter).</translation>
    </message>
    <message>
        <source>英制尺规：长度按整英尺向下取整，径按最接近的整英寸（半英寸向下）换算。</source>
        <translation>Imperial scales: lengths are rounded down to whole feet, diameters to the nearest whole inch (halves down).</translation>
    </message>
    <message>
        <source>%1：%2 行的尺寸不在该尺规范围内，未计入其合计与涨方。</source>
        <translation>%1: %2 lines are outside the scale and left out of its total and gain.</translation>
    </message>
    <message>
        <source>涨方：按体积计的尺规为（国标−尺规）÷尺规%1。</source>
        <translation>Gain: for scales by volume, (GB − scale) ÷ scale%1.</translation>
    </message>
    <message>
        <source>，霍普斯立方英尺按 1 英尺 = 0.3048 米折算</source>
        <translation>, hoppus cubic feet converted at 1 ft = 0.3048 m</translation>
    </message>
    <message>
        <source>板英尺尺规的涨方为每千板英尺折合的国标立方米数。</source>
        <translation>For board-foot scales the gain is the GB m³ per 1,000 board feet.</translation>
    </message>
    <message>
        <source>各尺规只与其计入的各行的国标材积相比。</source>
        <translation>Each scale is compared only with the GB volume of the lines it measured.</translation>
    </message>
</context>
<context>
    <name>ComparisonSheet</name>
    <message>
        <source>国标材积</source>
        <translation>GB volume</translation>
    </message>
    <message>
        <source>来货材积</source>
        <translation>Declared volume</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>材积对照表</source>
        <translation>Log Scale Comparison</translation>
    </message>
    <message>
        <source>订单编号：[订单编号]</source>
        <translation>Order: [订单编号]</translation>
    </message>
    <message>
        <source>客户名称：[客户]</source>
        <translation>Customer: [客户]</translation>
    </message>
    <message>
        <source>检尺日期：[检尺日期]</source>
        <translation>Tally date: [检尺日期]</translation>
    </message>
    <message>
        <source>长
m</source>
        <translation>Length
m</translation>
    </message>
    <message>
        <source>径
cm</source>
        <translation>Diameter
cm</translation>
    </message>
    <message>
        <source>根</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>涨方</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>制表单位：[单位]    出单日期：[date]  [time]</source>
        <translation>Prepared by: [单位]    Printed: [printedDate]  [time]</translation>
    </message>
    <message>
        <source>第 [Page#] 页  共 [TotalPages#] 页</source>
        <translation>Page [Page#] of [TotalPages#]</translation>
    </message>
    <message>
        <source>材积对照表 </source>
        <translation>Log Scale Comparison </translation>
    </message>
    <message>
        <source> m³/千板英尺</source>
        <translation> m³/MBF</translation>
    </message>
</context>
<context>
    <name>ReceivingSheet</name>
    <message>
        <source>捆号</source>
        <translation>Bundle</translation>
    </message>
    <message>
        <source>来货根数</source>
        <translation>Declared pcs</translation>
    </message>
    <message>
        <source>实收根数</source>
        <translation>Received pcs</translation>
    </message>
    <message>
        <source>根数差</source>
        <translation>Pcs diff.</translation>
    </message>
    <message>
        <source>来货材积</source>
        <translation>Declared</translation>
    </message>
    <message>
        <source>实收材积</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>差额</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>差额 %</source>
        <translation>Diff. %</translation>
    </message>
    <message>
        <source>国标材积</source>
        <translation>GB volume</translation>
    </message>
    <message>
        <source>核对</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>实收材积按来货检尺法（%1）由实收尺寸计算；国标材积按国家标准计算。</source>
        <translation>Received volumes are computed from the received sizes by the supplier&apos;s scale (%1); GB volumes by the Chinese national standard.</translation>
    </message>
    <message>
        <source>来货码单的检尺法“%1”不是本程序的尺规：只核对根数。</source>
        <translation>The packing list&apos;s scale &quot;%1&quot; is not one this program knows: only pieces are checked.</translation>
    </message>
    <message>
        <source>差额 = 实收 − 来货，负数为短少，正数为溢余；超出 %1% 的标为短少或溢余。</source>
        <translation>Difference = received − declared: below zero a shortage, above zero an overage; beyond %1% it is marked Short or Over.</translation>
    </message>
    <message>
        <source>码单中 %1 行未列材积，按其尺寸以来货检尺法计算。</source>
        <translation>%1 rows of the packing list give no volume; they count as the supplier&apos;s scale measures their sizes.</translation>
    </message>
    <message>
        <source>实收 %1 行的尺寸不在来货检尺法范围内，其捆的实收材积未计。</source>
        <translation>%1 received lines are outside the supplier&apos;s scale; their bundles&apos; received volume is not given.</translation>
    </message>
    <message>
        <source>到货核对单</source>
        <translation>Receiving Check</translation>
    </message>
    <message>
        <source>来货码单：%1</source>
        <translation>Packing list: %1</translation>
    </message>
    <message>
        <source>客户名称：%1</source>
        <translation>Customer: %1</translation>
    </message>
    <message>
        <source>日期：%1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>核对订单：%1</source>
        <translation>Checked by tallies: %1</translation>
    </message>
    <message>
        <source>来货检尺法：%1</source>
        <translation>Supplier&apos;s scale: %1</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>合同单价 %1 / %2，差额价值：%3</source>
        <translation>Contract price %1 per %2; value of the difference: %3</translation>
    </message>
    <message>
        <source>无法计算</source>
        <translation>cannot be worked out</translation>
    </message>
    <message>
        <source>制表单位：%1    出单日期：%2</source>
        <translation>Prepared by: %1    Printed: %2</translation>
    </message>
    <message>
        <source>第 [Page#] 页  共 [TotalPages#] 页</source>
        <translation>Page [Page#] of [TotalPages#]</translation>
    </message>
    <message>
        <source>到货核对单 </source>
        <translation>Receiving Check </translation>
    </message>
    <message>
        <source>千板英尺</source>
        <translation>MBF</translation>
    </message>
    <message>
        <source>短少</source>
        <translation>Short</translation>
    </message>
    <message>
        <source>溢余</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>未到货</source>
        <translation>Not received</translation>
    </message>
    <message>
        <source>码单中没有</source>
        <translation>Not on the list</translation>
    </message>
    <message>
        <source>无捆号</source>
        <translation>No bundle</translation>
    </message>
</context>
<context>
    <name>ScaleTitle</name>
    <message>
        <source>国标</source>
        <translation>GB (China)</translation>
    </message>
    <message>
        <source>日本 JAS</source>
        <translation>JAS (Japan)</translation>
    </message>
    <message>
        <source>JAS 北美材</source>
        <translation>JAS, North American logs</translation>
    </message>
    <message>
        <source>俄罗斯 GOST</source>
        <translation>GOST (Russia)</translation>
    </message>
    <message>
        <source>布雷顿</source>
        <translation>Brereton</translation>
    </message>
    <message>
        <source>霍普斯</source>
        <translation>Hoppus (metric)</translation>
    </message>
    <message>
        <source>霍普斯（英制）</source>
        <translation>Hoppus (imperial)</translation>
    </message>
    <message>
        <source>多伊尔</source>
        <translation>Doyle</translation>
    </message>
    <message>
        <source>斯克里布纳</source>
        <translation>Scribner</translation>
    </message>
    <message>
        <source>国际 1/4 英寸</source>
        <translation>International 1/4&quot;</translation>
    </message>
</context>
<context>
    <name>VolumeUnit</name>
    <message>
        <source>m³</source>
        <translation>m³</translation>
    </message>
    <message>
        <source>霍普斯立方英尺</source>
        <translation>hoppus ft³</translation>
    </message>
    <message>
        <source>板英尺</source>
        <translation>board feet</translation>
    </message>
    <message>
        <source>十板英尺</source>
        <translation>tens of board feet</translation>
    </message>
</context>
</TS>
