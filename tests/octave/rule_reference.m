function K = rule_reference(rule, props, w, jdet, NDN, order)
  % Element matrix of a rule table, term by term: row t = [c0 c1 c2 c3 c4 c5 c6 c7] adds, for
  % each of its c6 points q (absolute point c7 + q), s * props(|c4| + q c5) * w(c7 + q, 4) *
  % jdet(c7 + q) * NDN(:, c2 + q) * NDN(:, c3 + q).' into the block of rows c0 + (1:Nnode) and
  % columns c1 + (1:Nnode); s = -1 for a negative c4. All indices in the table are 0-based.
  Nnode = rows(NDN);
  K = zeros(order);
  nodes = 1:Nnode;
  for t = 1:rows(rule)
    c = double(rule(t, :));
    s = 1 - 2 * (c(5) < 0);
    for q = 0:c(7) - 1
      p = c(8) + q + 1;
      coef = s * props(abs(c(5)) + q * c(6) + 1) * w(p, 4) * jdet(p);
      K(c(1) + nodes, c(2) + nodes) += coef * NDN(:, c(3) + q + 1) * NDN(:, c(4) + q + 1).';
    end
  end
end
