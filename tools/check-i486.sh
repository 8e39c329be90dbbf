#!/usr/bin/env bash
# Disassembles 32-bit Windows modules and fails on any instruction a 486DX
# cannot execute, naming it and its address. The list below allows what the
# 486DX has; anything else, including bytes objdump cannot decode, fails, so an
# instruction nobody thought to forbid cannot slip through.
#
#   check-i486.sh MODULE...   check the given modules
#   check-i486.sh --self-test prove the check rejects Pentium Pro code and
#                             accepts the same code built for the 486
set -euo pipefail

OBJDUMP=${OBJDUMP:-i686-w64-mingw32-objdump}
CXX_MINGW=${CXX_MINGW:-i686-w64-mingw32-g++}
here=$(cd "$(dirname "$0")" && pwd)

# Integer instructions of the 386 and 486 (bswap, cmpxchg, xadd, invd, wbinvd
# and invlpg came with the 486), as objdump names them in Intel syntax.
integer_386_486="
aaa aad aam aas adc add and arpl bound bsf bsr bswap bt btc btr bts call cbw
cdq clc cld cli clts cmc cmp cmps cmpsb cmpsd cmpsw cmpxchg cwd cwde daa das dec
div enter hlt idiv imul in inc ins insb insd insw int int3 into invd invlpg iret
iretd iretw ja jae jb jbe jcxz je jecxz jg jge jl jle jmp jne jno jnp jns jo jp
js lahf lar lds lea leave les lfs lgdt lgs lidt lldt lmsw lods lodsb lodsd lodsw
loop loope loopne lsl lss ltr mov movs movsb movsd movsw movsx movzx mul neg nop
not or out outs outsb outsd outsw pop popa popad popf popfd push pusha pushad
pushf pushfd rcl rcr ret retf rol ror sahf sal sar sbb scas scasb scasd scasw
seta setae setb setbe sete setg setge setl setle setne setno setnp setns seto
setp sets sgdt shl shld shr shrd sidt sldt smsw stc std sti stos stosb stosd
stosw str sub test verr verw wait wbinvd xadd xchg xlat xlatb xor"

# The floating-point unit's instructions up to the 387, which the 486DX has on
# chip. fcomi/fucomi and fcmov came with the Pentium Pro.
x87_to_387="
f2xm1 fabs fadd faddp fbld fbstp fchs fclex fcom fcomp fcompp fcos fdecstp fdiv
fdivp fdivr fdivrp ffree fiadd ficom ficomp fidiv fidivr fild fimul fincstp
finit fist fistp fisub fisubr fld fld1 fldcw fldenv fldl2e fldl2t fldlg2 fldln2
fldpi fldz fmul fmulp fnclex fninit fnop fnsave fnstcw fnstenv fnstsw fpatan
fprem fprem1 fptan frndint frstor fsave fscale fsin fsincos fsqrt fst fstcw
fstenv fstp fstsw fsub fsubp fsubr fsubrp ftst fucom fucomp fucompp fwait fxam
fxch fxtract fyl2x fyl2xp1"

prefixes="lock rep repe repne repnz repz cs ds es fs gs ss data16 addr16 data32 addr32"

# Where the linker puts the constructor and destructor lists (-1, pointers, 0,
# twice) at the end of .text: data, not code. Prints the address the code
# ends at, or the section's end when the lists are not there.
code_end() {
    local file=$1 size=$2 vma=$3 offset=$4
    od -An -v -tx4 -j $((16#$offset)) -N $((16#$size)) "$file" | tr -s ' ' '\n' | sed '/^$/d' |
        awk -v end=$((16#$vma + 16#$size)) '
            { word[NR] = $1 }
            END {
                i = NR
                for (list = 0; list < 2; ++list) {
                    if (i < 2 || word[i] != "00000000") { print end; exit }
                    for (--i; i >= 1 && word[i] != "ffffffff"; --i)
                        if (word[i] == "00000000") { print end; exit }
                    if (i < 1) { print end; exit }
                    --i
                }
                print end - 4 * (NR - i)
            }'
}

# Prints "address: instruction" for each instruction not on the lists.
foreign_instructions() {
    local file=$1 section=$2 stop=$3
    "$OBJDUMP" -d --no-show-raw-insn -M intel -j "$section" --stop-address="$stop" "$file" |
        awk -v allowed="$integer_386_486 $x87_to_387" -v prefixes="$prefixes" '
            BEGIN {
                n = split(allowed, list); for (i = 1; i <= n; ++i) ok[list[i]] = 1
                n = split(prefixes, list); for (i = 1; i <= n; ++i) prefix[list[i]] = 1
            }
            /^ *[0-9a-f]+:\t/ {
                address = $1; sub(/:$/, "", address)
                text = substr($0, index($0, "\t") + 1)
                n = split(text, word, /[ \t]+/)
                for (i = 1; i < n && (word[i] in prefix); ++i) {}
                mnemonic = word[i]
                # 0x90 alone is the 486 nop; "nop" with an operand is the
                # Pentium Pro multi-byte nop (0F 1F).
                bad = !(mnemonic in ok) || (mnemonic == "nop" && i < n)
                if (bad) print "0x" address ": " text
            }'
}

# Callers test its status, which turns off `set -e` in here: every step that
# can fail is checked by hand, so that a file objdump cannot read fails too.
check_module() {
    local file=$1 failed=0 sections name size vma offset stop found
    sections=$("$OBJDUMP" -h "$file" | awk '
        /^ *[0-9]+ / { name = $2; size = $3; vma = $4; offset = $6; next }
        name != "" && /CODE/ { print name, size, vma, offset }
        { name = "" }') || return 1
    if [ -z "$sections" ]; then
        echo "$file: no code section found" >&2
        return 1
    fi
    while read -r name size vma offset; do
        stop=$(code_end "$file" "$size" "$vma" "$offset") || return 1
        found=$(foreign_instructions "$file" "$name" "$stop") || return 1
        if [ -n "$found" ]; then
            sed "s|^|$file: $name: |; s|$|  <- not a 486DX instruction|" <<<"$found"
            failed=1
        fi
    done <<<"$sections"
    return $failed
}

self_test() {
    local dir status=0 output
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' RETURN
    for march in pentiumpro i486; do
        "$CXX_MINGW" -march=$march -O2 -Wall -Wextra -Werror -nostdlib -shared -s \
            "$here/../tests/fixtures/i486_check_fixture.cpp" -o "$dir/$march.dll"
    done
    if output=$(check_module "$dir/pentiumpro.dll"); then
        echo "self-test: Pentium Pro code passed the check" >&2; status=1
    fi
    for expected in 'fucomip' 'cmov[a-z]*'; do
        if ! grep -Eq ": 0x[0-9a-f]+: $expected " <<<"$output"; then
            echo "self-test: $expected and its address not reported in:" >&2
            echo "$output" >&2; status=1
        fi
    done
    if ! output=$(check_module "$dir/i486.dll"); then
        echo "self-test: the same code built for the 486 was rejected:" >&2
        echo "$output" >&2; status=1
    fi
    [ $status -eq 0 ] && echo "self-test: rejects fucomip and cmov, accepts i486 code"
    return $status
}

if [ "${1:-}" = --self-test ]; then
    self_test
    exit
fi
[ $# -gt 0 ] || { echo "usage: $0 MODULE... | --self-test" >&2; exit 2; }
status=0
for module in "$@"; do
    [ -f "$module" ] || { echo "$module: no such file" >&2; status=1; continue; }
    check_module "$module" || status=1
done
[ $status -eq 0 ] && echo "only 486DX instructions in: $*"
exit $status
