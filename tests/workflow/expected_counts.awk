# Reads one hapsel output (PDB or mmCIF) and prints the counts the batch summary
# should show for it, tab-separated in the summary's column order from "models" on:
# models, atoms_in, h_found, h_std, h_added, h_removed, adjusted, flips, his_no_HD1,
# his_no_HE2, his_bothHN. The counts of several models are added up.

function report_text(line,    at, text, q) {
  at = index(line, "USER  MOD ")
  if (!at) return ""
  text = substr(line, at + 10)
  q = at > 1 ? substr(line, at - 1, 1) : ""
  if ((q == "'" || q == "\"") && substr(text, length(text)) == q)
    text = substr(text, 1, length(text) - 1)
  return text
}

function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }

{ sub(/\r$/, "") }

!decided && $0 !~ /^[ \t]*$/ && $0 !~ /^#/ { cif = ($0 ~ /^data_/); decided = 1 }

# mmCIF: count the value lines of the _atom_site loop.
cif {
  line = trim($0)
  if (line ~ /^loop_/) { state = "tags"; atom_site = 0 }
  else if (line ~ /^_/) {
    if (state == "tags") { if (line ~ /^_atom_site\./) atom_site = 1 }
    else state = ""
  } else if (line == "" || line ~ /^#/ || line ~ /^data_/) {
    if (state == "rows") state = ""
  } else if (state == "tags" || state == "rows") {
    state = "rows"
    if (atom_site) cif_rows++
  }
}

!cif && /^(ATOM  |HETATM)/ { if (substr($0, 82, 3) != "new") kept++; next }

{
  t = report_text($0)
  if (t == "") next
  if (match(t, /H: found=[0-9]+, std=[0-9]+, add=[0-9]+, rem=[0-9]+, adj=[0-9]+/)) {
    s = substr(t, RSTART, RLENGTH)
    gsub(/[^0-9,]/, "", s)
    split(s, v, ",")
    models++; found += v[1]; std += v[2]; add += v[3]; rem += v[4]; adj += v[5]
    next
  }
  if (t ~ /^hapsel[^ ]* removed [0-9]+ hydrogens/) {
    split(t, w, " ")
    models++; rem += w[3]
    next
  }
  if (t ~ /^(Single :|Set *[0-9]+\.[0-9]+:).*:[^:]*:sc=/) {
    sub(/:sc=.*/, "", t)
    n = split(t, part, ":")
    o = trim(part[n])
    if (o ~ /^FLIP/) { flips++; o = trim(substr(o, 5)) }
    if (o == "no HD1") hd1++
    else if (o == "no HE2") he2++
    else if (o == "+bothHN") both++
  }
}

END {
  atoms = (cif ? cif_rows - add : kept) + rem
  printf "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", models, atoms, found, std, add, rem, adj, flips, hd1, he2, both
}
