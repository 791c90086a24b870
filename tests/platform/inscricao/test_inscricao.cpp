#include "inscricao/ConsisteInscricao.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

extern "C" int consiste_em_c(const char* ie, const char* uf);

namespace {

struct Caso {
    const char* uf;
    const char* ie;
    bool valida;
};

std::ostream& operator<<(std::ostream& os, const Caso& c)
{
    return os << c.uf << " " << c.ie << (c.valida ? " (valid)" : " (invalid)");
}

// Valid rows are the states' published examples ("published") or worked out by hand from the
// published rule, the arithmetic beside them. "r" is the remainder of the weighted sum.
const Caso casos[] = {
    // AC: 13 digits, 01..., DV1 weights 4,3,2,9,8,7,6,5,4,3,2, DV2 weights 5,4,3,2,9..2,
    // mod 11, 11 - r with 10 and 11 -> 0.
    {"AC", "01.004.823/001-12", true},  // published
    // 0,1,2,3,4,5,6,7,8,9,0: 0+3+4+27+32+35+36+35+32+27+0 = 231, r 0 -> 0;
    // then ...,0: 0+4+6+6+36+40+42+42+40+36+0+0 = 252, r 10 -> 1
    {"AC", "01.234.567/890-01", true},
    // 0,1,1,...,1: 3+2+9+8+7+6+5+4+3+2 = 49, r 5 -> 6; 4+3+2+9+8+7+6+5+4+3 + 6x2 = 63, r 8 -> 3
    {"AC", "0111111111163", true},
    {"AC", "01.004.823/001-13", false},  // DV2 wrong
    // prefix 02 with both digits right: 120+3 = 123, r 2 -> 9; 141+4+16 = 161, r 7 -> 4
    {"AC", "02.004.823/001-94", false},
    {"AC", "010048230011", false},  // 12 digits

    // AL: 24 + kind (0,3,5,7,8) + 5 + DV; weights 9..2, (10 x sum) mod 11, 10 -> 0.
    {"AL", "24000004-8", true},  // published
    // 2,4,3,1,2,3,4,5: 18+32+21+6+10+12+12+10 = 121; 1210 mod 11 = 0
    {"AL", "243123450", true},
    // 2,4,8,7,6,5,4,3: 18+32+56+42+30+20+12+6 = 216; 2160 mod 11 = 4
    {"AL", "248765434", true},
    // 2,4,5,0,0,0,0,1: 18+32+35+2 = 87; 870 mod 11 = 1
    {"AL", "245000011", true},
    {"AL", "240000049", false},  // DV wrong
    // kind 1 with the right digit: 18+32+7+8 = 65; 650 mod 11 = 1
    {"AL", "241000041", false},
    // prefix 25 with the right digit: 18+40+8 = 66; 660 mod 11 = 0
    {"AL", "250000040", false},
    {"AL", "2400000048", false},  // 10 digits

    // AP: 03 + 6 + DV; sum = p + weights 9..2; D = 11 - r, 10 -> 0, 11 -> d;
    // 03000001-03017000: p 5, d 0; 03017001-03019022: p 9, d 1; from 03019023: p 0, d 0.
    {"AP", "03.012.345-9", true},  // published: 5 + 24+6+10+12+12+10 = 79, r 2 -> 9
    // 03018000: 9 + 24+6+40 = 79, r 2 -> 9
    {"AP", "030180009", true},
    // 03017010: 9 + 24+6+35+3 = 77, r 0 -> 11 -> d = 1
    {"AP", "030170101", true},
    // 03017002: 9 + 24+6+35+4 = 78, r 1 -> 10 -> 0
    {"AP", "030170020", true},
    // 03000002: 5 + 24+4 = 33, r 0 -> 11 -> d = 0
    {"AP", "030000020", true},
    // 03123456: 0 + 24+7+12+15+16+15+12 = 101, r 2 -> 9
    {"AP", "031234569", true},
    // range edges: 03017000: 5 + 24+6+35 = 70, r 4 -> 7;
    // 03019022: 9 + 24+6+45+6+4 = 94, r 6 -> 5; 03019023: 0 + 24+6+45+6+6 = 87, r 10 -> 1
    {"AP", "030170007", true},
    {"AP", "030190225", true},
    {"AP", "030190231", true},
    {"AP", "030170003", false},  // 03017000 computed with the next range's p 9: 74, r 8 -> 3
    {"AP", "030190223", false},  // 03019022 computed with the last range's p 0: 85, r 8 -> 3
    {"AP", "030123458", false},  // DV wrong
    // prefix 04 with the last range's digit: 32+6+10+12+12+10 = 82, r 5 -> 6
    {"AP", "040123456", false},
    {"AP", "030000009", false},  // 03000000 is below the first range
    {"AP", "03012345", false},   // 8 digits

    // AM: 9 digits, weights 9..2; sum < 11 -> 11 - sum; otherwise r 0 or 1 -> 0, else 11 - r.
    {"AM", "99.999.999-0", true},  // published: 9 x 44 = 396, r 0 -> 0
    // 0,4,1,5,5,0,1,7: 32+7+30+25+0+3+14 = 111, r 1 -> 0
    {"AM", "041550170", true},
    // 0,4,1,2,3,4,5,6: 32+7+12+15+16+15+12 = 109, r 10 -> 1
    {"AM", "041234561", true},
    // 0,...,0,1: sum 2 < 11 -> 9
    {"AM", "000000019", true},
    {"AM", "999999991", false},  // DV wrong
    {"AM", "000000000", false},  // sum 0 < 11 -> 11: no digit
    {"AM", "99999999", false},   // 8 digits

    // BA: 6 or 7 digits + 2 DVs; DV2 first, weights 7..2 (8 digits) or 8..2 (9 digits), then
    // DV1 over the base and DV2, weights 8..2 or 9..2. Modulus 10 (10 - r, 10 -> 0) when the
    // first (8 digits) or second (9 digits) digit is 0-5 or 8; modulus 11 (r 0 or 1 -> 0,
    // else 11 - r) when it is 6, 7 or 9.
    {"BA", "123456-63", true},  // published: 7+12+15+16+15+12 = 77 -> 3; 8+14+18+20+20+18+6 = 104 -> 6
    {"BA", "612345-57", true},  // published: 42+6+10+12+12+10 = 92, r 4 -> 7;
                                // 48+7+12+15+16+15+14 = 127, r 6 -> 5
    {"BA", "1000003-06", true},  // published: 8+6 = 14 -> 6; 9+9+12 = 30 -> 0
    // 1,6,3,4,5,6,7 (modulus 11): 8+42+18+20+20+18+14 = 140, r 8 -> 3;
    // 9+48+21+24+25+24+21+6 = 178, r 2 -> 9
    {"BA", "1634567-93", true},
    // 0,7,4,3,2,1 (modulus 10): 0+42+20+12+6+2 = 82 -> 8; 0+49+24+15+8+3+16 = 115 -> 5
    {"BA", "07432158", true},
    {"BA", "12345664", false},  // DV2 wrong
    {"BA", "12345673", false},  // DV1 wrong
    // 612345 with modulus 10 instead of 11: 92 -> 8; 48+7+12+15+16+15+16 = 129 -> 1
    {"BA", "61234518", false},
    {"BA", "1234566", false},     // 7 digits
    {"BA", "1234566300", false},  // 10 digits

    // CE: 9 digits, weights 9..2, 11 - r with 10 and 11 -> 0.
    {"CE", "06000001-5", true},  // published: 48+2 = 50, r 6 -> 5
    // 0,6,1,2,3,4,5,6: 48+7+12+15+16+15+12 = 125, r 4 -> 7
    {"CE", "061234567", true},
    // 0,6,9,8,7,6,5,4: 48+63+48+35+24+15+8 = 241, r 10 -> 1
    {"CE", "069876541", true},
    // 0,6,0,0,0,0,0,4: 48+8 = 56, r 1 -> 10 -> 0
    {"CE", "060000040", true},
    {"CE", "060000016", false},   // DV wrong
    {"CE", "06000001", false},    // 8 digits
    {"CE", "0600000150", false},  // 10 digits

    // DF: 13 digits, 07..., weights as AC.
    {"DF", "07300001001-09", true},  // published: 21+6+5+2 = 34, r 1 -> 0; 28+9+6+3 = 46, r 2 -> 9
    // 0,7,4,1,2,3,4,5,6,7,8: 21+8+9+16+21+24+25+24+21+16 = 185, r 9 -> 2;
    // ...,2: 28+12+2+18+24+28+30+30+28+24+4 = 228, r 8 -> 3
    {"DF", "07412345678-23", true},
    // 0,7,5,0,...,0,1: 21+10+2 = 33, r 0 -> 0; 28+15+3 = 46, r 2 -> 9
    {"DF", "0750000000109", true},
    {"DF", "0730000100108", false},  // DV2 wrong
    // prefix 08 with both digits right: 34+3 = 37, r 4 -> 7; 46+4+14 = 64, r 9 -> 2
    {"DF", "0830000100172", false},
    {"DF", "073000010010", false},  // 12 digits

    // ES: 9 digits, weights 9..2, r 0 or 1 -> 0, else 11 - r.
    {"ES", "99999999-0", true},  // published
    // 0,8,1,2,3,4,5,6: 64+7+12+15+16+15+12 = 141, r 9 -> 2
    {"ES", "081234562", true},
    // 0,8,1,1,1,1,1,1: 64+27 = 91, r 3 -> 8
    {"ES", "081111118", true},
    // 0,8,2,0,...: 64+14 = 78, r 1 -> 0
    {"ES", "082000000", true},
    {"ES", "999999991", false},   // DV wrong
    {"ES", "9999999900", false},  // 10 digits

    // GO: 10, 11, 15, 20-29 + 6 + DV; weights 9..2; r 0 -> 0; r 1 -> 1 for 10103105-10119997,
    // else 0; otherwise 11 - r.
    {"GO", "10.987.654-7", true},  // published: 9+63+48+35+24+15+8 = 202, r 4 -> 7
    // 1,1,1,2,3,4,5,6: 9+8+7+12+15+16+15+12 = 94, r 6 -> 5
    {"GO", "111234565", true},
    // 2,0,1,2,3,4,5,6: 18+7+12+15+16+15+12 = 95, r 7 -> 4
    {"GO", "201234564", true},
    // 1,5,0,...: 9+40 = 49, r 5 -> 6
    {"GO", "150000006", true},
    // 10110006 (inside 10103105-10119997): 9+7+6+12 = 34, r 1 -> 1
    {"GO", "101100061", true},
    // 10100012 (below the range): 9+7+3+4 = 23, r 1 -> 0
    {"GO", "101000120", true},
    // 11000003: 9+8+6 = 23, r 1 -> 0
    {"GO", "110000030", true},
    {"GO", "101000121", false},  // remainder 1 outside the range gives 0, not 1
    {"GO", "101100060", false},  // remainder 1 inside the range gives 1, not 0
    {"GO", "109876548", false},  // DV wrong
    // prefix 12 with the right digit: 9+16+63+48+35+24+15+8 = 218, r 9 -> 2
    {"GO", "129876542", false},
    {"GO", "10987654", false},  // 8 digits

    // MA: 12 + 6 + DV; weights 9..2, r 0 or 1 -> 0, else 11 - r.
    {"MA", "12000038-5", true},  // published: 9+16+9+16 = 50, r 6 -> 5
    // 1,2,1,2,3,4,5,6: 9+16+7+12+15+16+15+12 = 102, r 3 -> 8
    {"MA", "121234568", true},
    // 1,2,9,...,9: 9+16+9x27 = 268, r 4 -> 7
    {"MA", "129999997", true},
    {"MA", "120000386", false},  // DV wrong
    // prefix 13 with the right digit: 9+24+9+16 = 58, r 3 -> 8
    {"MA", "130000388", false},
    {"MA", "12000038", false},  // 8 digits

    // MT: 11 digits, weights 3,2,9,8,7,6,5,4,3,2, r 0 or 1 -> 0, else 11 - r.
    {"MT", "0013000001-9", true},  // published: 9+24+2 = 35, r 2 -> 9
    // 0,0,1,3,1,2,3,4,5,6: 9+24+7+12+15+16+15+12 = 110, r 0 -> 0
    {"MT", "00131234560", true},
    // 0,0,1,3,9,8,7,6,5,4: 9+24+63+48+35+24+15+8 = 226, r 6 -> 5
    {"MT", "00139876545", true},
    // 0,0,1,3,0,...,0,2: 9+24+4 = 37, r 4 -> 7
    {"MT", "00130000027", true},
    {"MT", "00130000018", false},   // DV wrong
    {"MT", "001300000190", false},  // 12 digits

    // MS: 28 or 50 + 6 + DV; weights 9..2, r 0 -> 0, 11 - r above 9 -> 0.
    // 2,8,3,1,0,1,3,8: 18+64+21+6+0+4+9+16 = 138, r 6 -> 5
    {"MS", "28.310.138-5", true},
    // 2,8,0,...: 18+64 = 82, r 5 -> 6
    {"MS", "280000006", true},
    // 2,8,1,2,3,4,5,6: 18+64+7+12+15+16+15+12 = 159, r 5 -> 6
    {"MS", "281234566", true},
    // 5,0,1,2,3,4,5,6: 45+7+12+15+16+15+12 = 122, r 1 -> 0
    {"MS", "501234560", true},
    {"MS", "283101386", false},  // DV wrong
    // prefix 29 with the right digit: 138+8 = 146, r 3 -> 8
    {"MS", "293101388", false},
    {"MS", "28310138", false},  // 8 digits

    // MG: 13 digits; DV1: 0 inserted after the municipality, weights 1,2,... over 12 digits,
    // digits of the products added, next multiple of 10 minus the sum; DV2: weights
    // 3,2,11,10,9..2 over 12 digits, r 0 or 1 -> 0, else 11 - r.
    // published: 0,6,2,0,3,0,7,9,0,4,0,0 -> 0+(1+2)+2+0+3+0+7+(1+8)+0+8+0+0 = 32 -> 8;
    // 0,6,2,3,0,7,9,0,4,0,0,8: 12+22+30+56+63+20+16 = 219, r 10 -> 1
    {"MG", "062.307.904/0081", true},
    // 3,1,7,0,1,2,3,4,5,6,7,8 -> 3+2+7+0+1+4+3+8+5+(1+2)+7+(1+6) = 50 -> 0;
    // 3,1,7,1,2,3,4,5,6,7,8,0: 9+2+77+10+18+24+28+30+30+28+24+0 = 280, r 5 -> 6
    {"MG", "317.123456/7806", true},
    // 1,8,6,0,6,5,4,3,2,1,0,1 -> 1+(1+6)+6+0+6+(1+0)+4+6+2+2+0+2 = 37 -> 3;
    // 1,8,6,6,5,4,3,2,1,0,1,3: 3+16+66+60+45+32+21+12+5+0+3+6 = 269, r 5 -> 6
    {"MG", "1866543210136", true},
    {"MG", "0623079040082", false},  // DV2 wrong
    // DV1 without the inserted 0 (weights 1,2,... over the 11 digits): 29 -> 1, and DV2 with it
    // 219-16+2 = 205, r 7 -> 4
    {"MG", "0623079040014", false},
    {"MG", "062307904008", false},  // 12 digits

    // PA: 15 + 6 + DV; weights 9..2, r 0 or 1 -> 0, else 11 - r.
    {"PA", "15-999999-5", true},  // published: 9+40+9x27 = 292, r 6 -> 5
    // 1,5,1,2,3,4,5,6: 9+40+7+12+15+16+15+12 = 126, r 5 -> 6
    {"PA", "151234566", true},
    // 1,5,0,...,0,1: 9+40+2 = 51, r 7 -> 4
    {"PA", "150000014", true},
    {"PA", "159999994", false},  // DV wrong
    // prefix 16 with the right digit: 292+8 = 300, r 3 -> 8
    {"PA", "169999998", false},
    {"PA", "15999999", false},  // 8 digits

    // PB: 9 digits, weights 9..2, 11 - r with 10 and 11 -> 0.
    {"PB", "06000001-5", true},  // published: 48+2 = 50, r 6 -> 5
    // 1,6,1,2,3,4,5,6: 9+48+7+12+15+16+15+12 = 134, r 2 -> 9
    {"PB", "161234569", true},
    // 1,6,0,1,2,3,4,5: 9+48+6+10+12+12+10 = 107, r 8 -> 3
    {"PB", "160123453", true},
    {"PB", "161234568", false},   // DV wrong
    {"PB", "1612345690", false},  // 10 digits

    // PR: 8 + 2 DVs; DV1 weights 3,2,7..2, DV2 weights 4,3,2,7..2; r 0 or 1 -> 0, else 11 - r.
    // published: 3+4+21+24+25+24+21+16 = 138, r 6 -> 5; 4+6+6+28+30+30+28+24+10 = 166, r 1 -> 0
    {"PR", "123.45678-50", true},
    // 9,0,1,2,3,4,5,6: 27+7+12+15+16+15+12 = 104, r 5 -> 6;
    // 36+0+2+14+18+20+20+18+12 = 140, r 8 -> 3
    {"PR", "9012345663", true},
    // 4,1,0,...: 12+2 = 14, r 3 -> 8; 16+3+16 = 35, r 2 -> 9
    {"PR", "4100000089", true},
    {"PR", "1234567851", false},  // DV2 wrong
    {"PR", "123456785", false},   // 9 digits

    // PE, current: 7 + 2 DVs; DV1 weights 8..2, DV2 weights 9..2; r 0 or 1 -> 0, else 11 - r.
    // published: 21+12+5+16+3+16 = 73, r 7 -> 4; 24+14+6+20+4+24+8 = 100, r 1 -> 0
    {"PE", "0321418-40", true},
    // 1..7: 8+14+18+20+20+18+14 = 112, r 2 -> 9; 9+16+21+24+25+24+21+18 = 158, r 4 -> 7
    {"PE", "1234567-97", true},
    // 0,2,8,8,9,5,4: 14+48+40+36+15+8 = 161, r 7 -> 4; 16+56+48+45+20+12+8 = 205, r 7 -> 4
    {"PE", "028895444", true},
    // PE, older 14 digits: weights 5,4,3,2,1,9..2; 11 - r, 10 and 11 -> 0 and 1.
    {"PE", "18.1.001.0000004-9", true},  // published: 5+32+3+9+8 = 57, r 2 -> 9
    // ...5: 57+2 = 59, r 4 -> 7
    {"PE", "18100100000057", true},
    // ...20: 49+6 = 55, r 0 -> 11 -> 1
    {"PE", "18100100000201", true},
    // ...12: 49+3+4 = 56, r 1 -> 10 -> 0
    {"PE", "18100100000120", true},
    {"PE", "032141841", false},       // DV2 wrong
    {"PE", "18100100000048", false},  // DV wrong
    {"PE", "03214184", false},        // 8 digits
    {"PE", "1810010000004", false},   // 13 digits

    // PI: 9 digits, weights 9..2, 11 - r with 10 and 11 -> 0.
    {"PI", "19.301.656-7", true},  // published: 9+72+21+0+5+24+15+12 = 158, r 4 -> 7
    // 1,9,1,2,3,4,5,6: 9+72+7+12+15+16+15+12 = 158, r 4 -> 7
    {"PI", "191234567", true},
    // 1,9,5,0,...: 9+72+35 = 116, r 6 -> 5
    {"PI", "195000005", true},
    {"PI", "193016568", false},  // DV wrong
    {"PI", "19301656", false},   // 8 digits

    // RJ: 8 digits, weights 2,7,6,5,4,3,2, r 0 or 1 -> 0, else 11 - r.
    {"RJ", "99.999.99-3", true},  // published: 9 x 29 = 261, r 8 -> 3
    // 1..7: 2+14+18+20+20+18+14 = 106, r 7 -> 4
    {"RJ", "12.345.67-4", true},
    // 8,6,1,2,3,4,5: 16+42+6+10+12+12+10 = 108, r 9 -> 2
    {"RJ", "86123452", true},
    {"RJ", "99999994", false},   // DV wrong
    {"RJ", "999999930", false},  // 9 digits

    // RN: 20 + 6 + DV (weights 9..2) or 20 + 7 + DV (weights 10..2); (10 x sum) mod 11, 10 -> 0.
    {"RN", "20.040.040-1", true},    // published: 18+24+12 = 54; 540 mod 11 = 1
    {"RN", "20.0.040.040-0", true},  // published: 20+24+12 = 56; 560 mod 11 = 10 -> 0
    // 2,0,1,2,3,4,5,6: 18+7+12+15+16+15+12 = 95; 950 mod 11 = 4
    {"RN", "201234564", true},
    // 2,0,1,2,3,4,5,6,7: 20+8+14+18+20+20+18+14 = 132; 1320 mod 11 = 0
    {"RN", "2012345670", true},
    // 2,0,0,0,0,0,1,0,0: 20+4 = 24; 240 mod 11 = 9
    {"RN", "2000001009", true},
    {"RN", "200400402", false},  // DV wrong
    // prefix 21 with the right digit: 54+8 = 62; 620 mod 11 = 4
    {"RN", "210400404", false},
    {"RN", "20040040", false},     // 8 digits
    {"RN", "20004004000", false},  // 11 digits

    // RS: 10 digits, weights 2,9..2, 11 - r with 10 and 11 -> 0.
    // published: 4+18+32+21+36+25+32+21+18 = 207, r 9 -> 2
    {"RS", "224/3658792", true},
    // 0,9,6,1,2,3,4,5,6: 81+48+7+12+15+16+15+12 = 206, r 8 -> 3
    {"RS", "096/1234563", true},
    // 0,0,1,0,...,0,1: 8+2 = 10, r 10 -> 1
    {"RS", "0010000011", true},
    {"RS", "2243658793", false},  // DV wrong
    {"RS", "224365879", false},   // 9 digits

    // RO, before 08/2000: municipality (3) + 5 + DV, weights 6..2 over the 5; after: 13 + DV,
    // weights 6..2,9..2. 11 - r, 10 and 11 -> 0 and 1.
    {"RO", "101.62521-3", true},  // published: 36+10+20+6+2 = 74, r 8 -> 3
    // 1,2,3,4,5: 6+10+12+12+10 = 50, r 6 -> 5
    {"RO", "101123455", true},
    // 1,1,0,0,0: 6+5 = 11, r 0 -> 11 -> 1
    {"RO", "101110001", true},
    {"RO", "0000000062521-3", true},  // published: 74, r 8 -> 3
    // 1,...,9,0,1,2,3: 6+10+12+12+10+54+56+56+54+0+4+6+6 = 286, r 0 -> 11 -> 1
    {"RO", "12345678901231", true},
    // ...1,2,3,4,5: 50, r 6 -> 5
    {"RO", "00000000123455", true},
    {"RO", "101625214", false},       // DV wrong
    {"RO", "00000000625214", false},  // DV wrong
    {"RO", "0000000625213", false},   // 13 digits
    {"RO", "1016252130", false},      // 10 digits

    // RR: 24 + 6 + DV; weights 1..8, modulus 9, the remainder is the digit.
    {"RR", "24006628-1", true},  // published: 2+8+30+36+14+64 = 154, r 1
    // 2,4,1,2,3,4,5,6: 2+8+3+8+15+24+35+48 = 143, r 8
    {"RR", "241234568", true},
    // 2,4,0,...,0,1: 2+8+8 = 18, r 0
    {"RR", "240000010", true},
    {"RR", "240066282", false},  // DV wrong
    // prefix 25 with the right digit: 2+10+144 = 156, r 3
    {"RR", "250066283", false},
    // the same number with modulus 11 (154, r 0 -> 0) is not RR's
    {"RR", "240066280", false},
    {"RR", "24006628", false},  // 8 digits

    // SC: 9 digits, weights 9..2, r 0 or 1 -> 0, else 11 - r.
    {"SC", "251.040.852", true},  // published: 18+40+7+20+24+10 = 119, r 9 -> 2
    // 2,5,1,2,3,4,5,6: 18+40+7+12+15+16+15+12 = 135, r 3 -> 8
    {"SC", "251234568", true},
    // 2,5,5,0,...: 18+40+35 = 93, r 5 -> 6
    {"SC", "255000006", true},
    {"SC", "251040853", false},  // DV wrong
    {"SC", "25104085", false},   // 8 digits

    // SE: 9 digits, weights 9..2, 11 - r with 10 and 11 -> 0.
    {"SE", "27123456-3", true},  // published: 18+56+7+12+15+16+15+12 = 151, r 8 -> 3
    // 2,7,9,8,7,6,5,4: 18+56+63+48+35+24+15+8 = 267, r 3 -> 8
    {"SE", "279876548", true},
    // 2,7,1,1,1,1,1,1: 18+56+27 = 101, r 2 -> 9
    {"SE", "271111119", true},
    {"SE", "271234564", false},   // DV wrong
    {"SE", "2712345630", false},  // 10 digits

    // SP, industry and commerce: 12 digits; DV1 (9th) weights 1,3,4,5,6,7,8,10 over 8 digits,
    // DV2 (12th) weights 3,2,10..2 over 11 digits; the digit is the rightmost of r (mod 11).
    // published: 1+3+24+14+32+90 = 164, r 10 -> 0; 3+2+32+14+24+45+3+2 = 125, r 4
    {"SP", "110.042.490.114", true},
    // 1..8: 1+6+12+20+30+42+56+80 = 247, r 5; 1..8,5,1,2: 3+4+30+36+40+42+42+40+20+3+4 = 264, r 0
    {"SP", "123456785120", true},
    // 5,1,2,3,4,5,6,7: 5+3+8+15+24+35+48+70 = 208, r 10 -> 0;
    // ...,0,8,9: 15+2+20+27+32+35+36+35+0+24+18 = 244, r 2
    {"SP", "512345670892", true},
    // SP, rural producer: "P" + 8 + DV + 3; DV weights 1,3,4,5,6,7,8,10 over the 8.
    {"SP", "P-01100424.3/002", true},  // published: 3+4+28+16+40 = 91, r 3
    // 0,2,3,4,5,6,7,8: 6+12+20+30+42+56+80 = 246, r 4
    {"SP", "P-02345678.4/001", true},
    {"SP", "110042490115", false},   // DV2 wrong
    {"SP", "110042491114", false},   // DV1 wrong
    {"SP", "P011004244002", false},  // rural DV wrong
    // the rural number without its "P" fails the 12-digit rule (DV2 would be 7)
    {"SP", "011004243002", false},
    {"SP", "11004249011", false},   // 11 digits
    {"SP", "P01100424300", false},  // rural with 11 digits after the P

    // TO, current: 9 digits, weights 9..2, r 0 or 1 -> 0, else 11 - r.
    // 2,9,0,2,2,7,8,3: 18+72+12+10+28+24+6 = 170, r 5 -> 6
    {"TO", "29.022.783-6", true},
    // 2,9,1,2,3,4,5,6: 18+72+7+12+15+16+15+12 = 167, r 2 -> 9
    {"TO", "291234569", true},
    // TO, older 11 digits: the kind in the 3rd-4th place (01, 02, 03, 99) is left out of the sum.
    {"TO", "29.01.022783-6", true},  // published: as 290227836 above
    {"TO", "29.02.123456-9", true},  // as 291234569 above
    // 2,9,0,...: 18+72 = 90, r 2 -> 9
    {"TO", "29990000009", true},
    {"TO", "290227837", false},    // DV wrong
    {"TO", "29040227836", false},  // kind 04
    {"TO", "2901022783", false},   // 10 digits
};

class TabelaPorEstado : public testing::TestWithParam<Caso> {};

TEST_P(TabelaPorEstado, ResultadoEsperado)
{
    const Caso& c = GetParam();
    EXPECT_EQ(inscricao::valida(c.ie, c.uf), c.valida);
    EXPECT_EQ(ConsisteInscricaoEstadual(c.ie, c.uf), c.valida ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Estados, TabelaPorEstado, testing::ValuesIn(casos));

std::string semSeparadores(std::string_view ie)
{
    std::string s;
    for (char c : ie)
        if (c != '.' && c != '-' && c != '/')
            s += c;
    return s;
}

// Where the check digits sit in the registration once the separators are gone.
std::vector<std::size_t> posicoesDosDigitos(std::string_view uf, const std::string& s)
{
    const std::size_t n = s.size();
    if (uf == "SP")
        return s[0] == 'P' ? std::vector<std::size_t>{9} : std::vector<std::size_t>{8, 11};
    if (uf == "AC" || uf == "DF" || uf == "MG" || uf == "BA" || uf == "PR" ||
        (uf == "PE" && n == 9))
        return {n - 2, n - 1};
    return {n - 1};
}

TEST(Inscricao, TrocarQualquerDigitoVerificadorInvalida)
{
    for (const Caso& c : casos) {
        if (!c.valida)
            continue;
        const std::string s = semSeparadores(c.ie);
        ASSERT_TRUE(inscricao::valida(s, c.uf)) << c;
        for (std::size_t p : posicoesDosDigitos(c.uf, s)) {
            for (char d = '0'; d <= '9'; ++d) {
                if (d == s[p])
                    continue;
                std::string trocada = s;
                trocada[p] = d;
                EXPECT_FALSE(inscricao::valida(trocada, c.uf)) << c.uf << " " << trocada;
            }
        }
    }
}

// GO issued 11094402 with either check digit: 9+8+54+20+16+4 = 111, r 1 would give 0 only.
TEST(Inscricao, GoiasExcecaoAceitaZeroOuUm)
{
    EXPECT_TRUE(inscricao::valida("11094402-0", "GO"));
    EXPECT_TRUE(inscricao::valida("11094402-1", "GO"));
    EXPECT_FALSE(inscricao::valida("11094402-2", "GO"));
    // Its neighbour 11094403 (111+2 = 113, r 3 -> 8) has the ordinary single digit.
    EXPECT_TRUE(inscricao::valida("110944038", "GO"));
    EXPECT_FALSE(inscricao::valida("110944031", "GO"));
}

TEST(Inscricao, FormasDeEscrita)
{
    // Separators anywhere are ignored; the state in any case.
    EXPECT_TRUE(inscricao::valida("0623079040081", "MG"));
    EXPECT_TRUE(inscricao::valida("062.307.904/0081", "mg"));
    EXPECT_TRUE(inscricao::valida("062-307-904-00-81", "Mg"));
    EXPECT_TRUE(inscricao::valida("p-01100424.3/002", "sp"));
    EXPECT_EQ(ConsisteInscricaoEstadual("110.042.490.114", "sp"), 0);
}

TEST(Inscricao, EntradasInvalidas)
{
    const Caso invalidos[] = {
        {"SP", "", false},
        {"SP", "./-", false},
        {"SP", "ISENTO", false},
        {"MG", "ISENTO", false},
        {"XX", "110042490114", false},  // unknown state
        {"S", "110042490114", false},
        {"SPP", "110042490114", false},
        {"", "110042490114", false},
        {"S1", "110042490114", false},
        {"SC", "25104085A", false},       // a letter
        {"SC", "251 040 852", false},     // blanks are not separators
        {"SC", " ", false},               // what callers store for an empty registration
        {"RJ", "P99999993", false},       // the "P" belongs to SP alone
        {"SP", "01100424P3002", false},   // and only in front
        {"SP", "PP011004243002", false},
        {"SP", "P", false},
        {"SP", "1100424901140000000", false},  // longer than any state's form
    };
    for (const Caso& c : invalidos) {
        EXPECT_FALSE(inscricao::valida(c.ie, c.uf)) << c;
        EXPECT_EQ(ConsisteInscricaoEstadual(c.ie, c.uf), 1) << c;
    }
    // A string_view reaching past the C string must not be read beyond its size.
    EXPECT_FALSE(inscricao::valida(std::string_view("110042490114", 11), "SP"));
    EXPECT_TRUE(inscricao::valida(std::string_view("110042490114xx", 12), std::string_view("SPX", 2)));
}

TEST(Inscricao, InterfaceC)
{
    EXPECT_EQ(ConsisteInscricaoEstadual(nullptr, "SP"), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual("110042490114", nullptr), 1);
    EXPECT_EQ(ConsisteInscricaoEstadual(nullptr, nullptr), 1);
    EXPECT_EQ(consiste_em_c("110.042.490.114", "SP"), 0);
    EXPECT_EQ(consiste_em_c("110.042.490.115", "SP"), 1);
}

}
