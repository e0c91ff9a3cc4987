function A = solid_unpack(v, n)
  % Symmetric n-by-n matrix from its packed upper triangle (column by column).
  A = zeros(n);
  A(triu(true(n))) = v(1:n * (n + 1) / 2);
  A = A + triu(A, 1).';
end
